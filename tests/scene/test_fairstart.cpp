// Fair starts: worms placed apart, none dead in its first seconds when
// nobody turns (checked by a trial run of the round), the same starts from the same seed, and a replay of a round
// that began so plays back the same.
#include <gtest/gtest.h>

#include "scene/fairstart.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"
#include "scene/scenemanager.h"

namespace {

struct Round {
    std::unique_ptr<SceneManager> scene;

    Round(int level, uint32_t seed, bool fair, int people = 4, int computers = 0)
    {
        RoundSetup setup;
        setup.fixedSeeds = true;
        setup.seed = seed;
        scene = std::make_unique<SceneManager>(nullptr, setup);
        buildRound(*scene, level, LineUp{people, computers, fair});
    }

    std::vector<vec3> heads() const
    {
        std::vector<vec3> h;
        for (const auto& p : scene->players())
            h.push_back(p->headPart().position);
        return h;
    }
};

} // namespace

TEST(FairStart, NobodyDiesInTheFirstSecondsWhenNobodyTurns)
{
    struct Case {
        int level;
        int worms;
        uint32_t seed;
    };
    // Seeds whose classic starts lose a worm in the first three seconds
    // are among the four-worm ones; the eight-worm starts on the flat disc
    // once lost the last worm placed, for want of room among the others
    // (the benchmark counts many more).
    std::vector<Case> cases;
    for (int level = 0; level < LEVEL_COUNT; ++level)
        for (uint32_t seed : {1000u, 8919u, 16838u})
            cases.push_back({level, 4, seed});
    cases.push_back({1, 8, 88109u});
    cases.push_back({1, 8, 468221u});
    // A worm that ate on its way, went faster and took another way where
    // two surfaces meet, into the head of another: a trial run of the
    // round now finds it and draws other places.
    cases.push_back({2, 8, 2915192u});
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.worms) + " worms, seed " +
                     std::to_string(c.seed));
        Round round(c.level, c.seed, true, c.worms);
        const auto heads = round.heads();
        for (size_t i = 0; i < heads.size(); ++i)
            for (size_t j = i + 1; j < heads.size(); ++j)
                EXPECT_GT((heads[i] - heads[j]).length(), 0.3f) << i << " and " << j;
        for (int t = 0; t < static_cast<int>(3.0 / Player::STEP); ++t)
            round.scene->tick(TickCommands{});
        for (const auto& p : round.scene->players())
            EXPECT_EQ(p->state(), ALIVE) << "worm " << p->index();
    }
}

TEST(FairStart, TheClassicSpawnsAreUntouchedAndFairOnesRepeat)
{
    Round classic(2, 77u, false), again(2, 77u, false), fair(2, 77u, true), fairAgain(2, 77u, true);
    EXPECT_EQ(classic.heads(), again.heads());
    EXPECT_EQ(fair.heads(), fairAgain.heads());
    EXPECT_NE(fair.heads(), classic.heads());
    EXPECT_EQ(fair.scene->stateHash(), fairAgain.scene->stateHash());
}

TEST(FairStart, AReplayOfAFairRoundPlaysBackTheSame)
{
    Replay replay;
    replay.level = 3;
    replay.seed = 4242u;
    replay.people = 1;
    replay.computers = 3;
    replay.fairStarts = true;
    Round round(replay.level, replay.seed, true, 1, 3);
    for (int t = 0; t < 400; ++t) {
        TickCommands c{};
        c[0] = SteeringCommand::fromInput((t / 30) % 3 - 1);
        round.scene->tick(c);
        replay.ticks.push_back(Replay::pack(c));
    }
    EXPECT_EQ(replayFinalHash(replay), round.scene->stateHash());
    replay.fairStarts = false;
    EXPECT_NE(replayFinalHash(replay), round.scene->stateHash());
}
