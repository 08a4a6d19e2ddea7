// The colour-blind safe palette: every two worms look apart to every eye,
// it stands in slot for slot for the colours the round gives, and it names
// and marks the worms by its own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "math/colourvision.h"
#include "scene/player.h"
#include "scene/roundbuilder.h"
#include "scene/roundsetup.h"
#include "scene/scenemanager.h"
#include "scene/wormcolours.h"
#include "scene/wormpalette.h"
#include "screens/wormname.h"

using namespace colourvision;

namespace {

// Two worms are told apart at a glance only well above a just-noticeable
// CIEDE2000 difference (about 1 to 2.3): 15 is a clear step between two
// named colours, e.g. a yellow and an olive.
constexpr float APART = 15.0f;

vec3 rgb(const vec4& c) { return vec3(c.x, c.y, c.z); }

struct Pair {
    int first, second;
    float difference;
};

// Every pair of the colours closer than `apart` for that eye.
std::vector<Pair> tooClose(const std::vector<vec3>& colours, Vision vision, float apart)
{
    std::vector<Pair> close;
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            const float d = seenDifference(colours[i], colours[j], vision);
            if (d < apart)
                close.push_back({static_cast<int>(i), static_cast<int>(j), d});
        }
    return close;
}

std::vector<vec3> safeColours(int count)
{
    std::vector<vec3> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(rgb(SAFE_COLORS[i]));
    return colours;
}

std::string describe(const std::vector<Pair>& pairs)
{
    std::string text;
    for (const Pair& p : pairs)
        text += std::to_string(p.first) + "/" + std::to_string(p.second) + " " + std::to_string(p.difference) + "; ";
    return text;
}

} // namespace

TEST(SafePalette, EveryTwoColoursStayApartForEveryEye)
{
    for (Vision v : {NORMAL, PROTANOPIA, DEUTERANOPIA, TRITANOPIA}) {
        SCOPED_TRACE(visionName(v));
        EXPECT_TRUE(tooClose(safeColours(WORM_COLOUR_SLOTS), v, APART).empty())
            << describe(tooClose(safeColours(WORM_COLOUR_SLOTS), v, APART));
        // The four people of a local game are farther apart still.
        EXPECT_TRUE(tooClose(safeColours(4), v, 19.0f).empty()) << describe(tooClose(safeColours(4), v, 19.0f));
    }
}

// Why the option exists: the standard colours (players Cyan, Pink, Green,
// Yellow, Brown, computers White, Violet, Chartreuse) run together for
// each kind of dichromat. Below 15: protanopes Green/Yellow 5.9,
// Cyan/White 8.7, Yellow/Chartreuse 9.0, Green/Chartreuse 12.1,
// Pink/Violet 13.4; deuteranopes Yellow/Chartreuse 6.4, Green/Yellow 7.8,
// Cyan/Pink 10.2, Cyan/White 13.6, Green/Chartreuse 13.7; tritanopes
// Cyan/Green 5.6, Green/Chartreuse 8.4, Cyan/Chartreuse 13.0.
TEST(SafePalette, TheStandardColoursRunTogetherForDichromats)
{
    std::vector<vec3> standard;
    for (const vec4& c : PLAYER_COLORS)
        standard.push_back(rgb(c));
    for (const vec4& c : COMPUTER_COLORS)
        standard.push_back(rgb(c));
    const struct {
        Vision vision;
        size_t closePairs;
        int first, second; // the closest pair
    } cases[] = {{PROTANOPIA, 5, 2, 3}, {DEUTERANOPIA, 5, 3, 7}, {TRITANOPIA, 3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(visionName(c.vision));
        std::vector<Pair> close = tooClose(standard, c.vision, APART);
        ASSERT_EQ(c.closePairs, close.size()) << describe(close);
        const Pair closest = *std::min_element(close.begin(), close.end(), [](const Pair& a, const Pair& b) {
            return a.difference < b.difference;
        });
        EXPECT_EQ(c.first, closest.first);
        EXPECT_EQ(c.second, closest.second);
        EXPECT_LT(closest.difference, 7.0f);
    }
}

// The safe colour of a worm is the one in the slot its round colour came
// from, for every line-up, network games of many people included.
TEST(SafePalette, SlotsAgreeWithTheRoundsColours)
{
    std::vector<vec4> slots(PLAYER_COLORS, PLAYER_COLORS + PLAYER_COLOR_COUNT);
    slots.insert(slots.end(), COMPUTER_COLORS, COMPUTER_COLORS + COMPUTER_KINDS);
    for (int people = 1; people <= 8; ++people)
        for (int index = 0; index < 8; ++index) {
            const int slot = wormColourSlot(index, people);
            ASSERT_GE(slot, 0);
            ASSERT_LT(slot, WORM_COLOUR_SLOTS);
            const vec3 colour = wormColour(index, people);
            EXPECT_EQ(rgb(slots[static_cast<size_t>(slot)]), colour) << index << " of " << people << " people";
        }
}

TEST(SafePalette, NamesAndMarksFollowThePaletteShown)
{
    RoundSetup setup;
    setup.fixedSeeds = true;
    setup.seed = 7;
    SceneManager round(nullptr, setup);
    buildRound(round, 0, LineUp{2, 2});
    const struct {
        int worm;
        const char* standard;
        const char* safe;
        const char* mark;
    } cases[] = {{0, "Cyan", "Teal", "T"}, {1, "Pink", "Rose", "R"}, {2, "White", "Mint", "M"}, {3, "Violet", "Violet", "V"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worm);
        EXPECT_EQ(c.standard, wormName(round, c.worm));
        EXPECT_EQ(c.safe, wormName(round, c.worm, true));
        EXPECT_EQ(c.mark, headMark(round, c.worm, true));
        EXPECT_EQ("", headMark(round, c.worm, false));
        // Standard is exactly the colour the round gave the worm.
        EXPECT_EQ(round.players()[static_cast<size_t>(c.worm)]->colour(), shownWormColour(round, c.worm, false));
    }
    EXPECT_EQ(rgb(SAFE_COLORS[5]), shownWormColour(round, 2, true));

    // Every slot's mark is a letter of its own.
    std::set<char> initials;
    for (const char* name : SAFE_COLOUR_NAMES)
        initials.insert(name[0]);
    EXPECT_EQ(static_cast<size_t>(WORM_COLOUR_SLOTS), initials.size());
}
