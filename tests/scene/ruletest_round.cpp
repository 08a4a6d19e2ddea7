// A round played by the rules alone. This executable links orbivex_rules and
// GoogleTest and nothing else: a GL, SDL or window call anywhere in the rules
// would not link. Worms of people (scripted commands) and computers play some
// thousand ticks on each level, twice, and must agree at every tick.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "roundfixture.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"

namespace {

struct Played {
    std::vector<uint64_t> hashes; // after every tick
    Replay replay;                // the same round, recorded
    int longest = 0;              // the longest body seen
    int deaths = 0;               // worms dead at the end
};

Played play(int level, uint32_t seed, int people, int computers, int ticks)
{
    RoundSetup setup;
    setup.fixedSeeds = true;
    setup.seed = seed;
    SceneManager scene(nullptr, setup);
    buildRound(scene, level, LineUp{people, computers});
    Played played;
    played.replay.level = level;
    played.replay.seed = seed;
    played.replay.people = people;
    played.replay.computers = computers;
    for (int t = 0; t < ticks; ++t) {
        const TickCommands commands = scriptedCommands(t, people);
        scene.tick(commands);
        played.replay.ticks.push_back(Replay::pack(commands));
        played.hashes.push_back(scene.stateHash());
        for (const auto& worm : scene.players())
            played.longest = std::max(played.longest, worm->length());
    }
    for (const auto& worm : scene.players())
        played.deaths += worm->state() == DEAD ? 1 : 0;
    return played;
}

} // namespace

TEST(RulesAlone, TheSameRoundTwiceAgreesAtEveryTickOnEveryLevel)
{
    constexpr int TICKS = 2000; // 50 seconds of play
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE(level);
        const Played first = play(level, 1234u + static_cast<uint32_t>(level), 3, 3, TICKS);
        const Played second = play(level, 1234u + static_cast<uint32_t>(level), 3, 3, TICKS);
        ASSERT_EQ(first.hashes.size(), second.hashes.size());
        for (size_t t = 0; t < first.hashes.size(); ++t)
            ASSERT_EQ(first.hashes[t], second.hashes[t]) << "the runs part at tick " << t + 1;

        // The round was played, not stood still: the state changed tick by
        // tick, worms ate and grew, and the replay reader's round agrees.
        EXPECT_GT(std::set<uint64_t>(first.hashes.begin(), first.hashes.end()).size(), first.hashes.size() / 2);
        EXPECT_GT(first.longest, 5);
        EXPECT_EQ(replayFinalHash(first.replay), first.hashes.back());
    }
}

TEST(RulesAlone, AnotherSeedOrOtherCommandsPlayAnotherRound)
{
    const Played base = play(0, 7u, 2, 2, 400);
    EXPECT_NE(play(0, 8u, 2, 2, 400).hashes.back(), base.hashes.back());

    // One worm's commands changed from tick 50 on: the rounds agree until
    // then and differ from there.
    Replay changed = base.replay;
    for (size_t t = 50; t < changed.ticks.size(); ++t)
        changed.ticks[t] ^= 1u; // worm 0's left key
    EXPECT_NE(replayFinalHash(changed), base.hashes.back());
    changed.ticks.resize(51);
    EXPECT_NE(replayFinalHash(changed), base.hashes[50]);
    changed.ticks.resize(50);
    EXPECT_EQ(replayFinalHash(changed), base.hashes[49]);
}
