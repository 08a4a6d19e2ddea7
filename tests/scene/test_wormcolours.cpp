// Every worm of a round can be told apart and named: the colours a line-up
// gets and the names the screens say for them agree, up to eight worms.
#include "scene/roundbuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

TEST(WormColours, EveryLineUpOfUpToEightWormsHasDistinctColoursAndNames)
{
    // Local rounds (1-4 people, 0-3 computers) and network rounds (up to 8
    // people, the host's computers after them).
    for (int people = 1; people <= 8; ++people) {
        for (int computers = 0; computers <= 3 && people + computers <= 8; ++computers) {
            std::set<std::tuple<float, float, float>> colours;
            std::set<std::string> names;
            for (int worm = 0; worm < people + computers; ++worm) {
                const vec3 c = wormColour(worm, people);
                colours.insert({c.x, c.y, c.z});
                names.insert(wormColourName(worm, people));
            }
            const auto label = std::to_string(people) + " people, " + std::to_string(computers) + " computers";
            EXPECT_EQ(static_cast<size_t>(people + computers), colours.size()) << label;
            EXPECT_EQ(static_cast<size_t>(people + computers), names.size()) << label;
        }
    }
}

TEST(WormColours, ANameAlwaysMeansTheSameColour)
{
    std::map<std::string, std::tuple<float, float, float>> seen;
    for (int people = 1; people <= 8; ++people)
        for (int worm = 0; worm < 8; ++worm) {
            const vec3 c = wormColour(worm, people);
            const auto [it, added] = seen.insert({wormColourName(worm, people), {c.x, c.y, c.z}});
            EXPECT_EQ(it->second, std::make_tuple(c.x, c.y, c.z)) << it->first;
        }
}
