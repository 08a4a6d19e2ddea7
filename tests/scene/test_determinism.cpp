// A round is its seed, its level and its commands: the same ones give the
// same state hash after every tick, whatever the frame rate of the screen
// that runs it, and a round recorded in play replays to its recorded end.
#include <gtest/gtest.h>

#include <vector>

#include "res/settings.h"
#include "roundfixture.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"
#include "scene/gamecontext.h"
#include "screens/gamestate.h"
#include "sdl/keyboard.h"

namespace {

std::vector<uint64_t> hashes(int level, uint32_t seed, int ticks)
{
    RoundFixture round(level, seed);
    for (int i = 0; i < 3; ++i)
        round.addPlayer();
    std::vector<uint64_t> sequence;
    for (int t = 0; t < ticks; ++t) {
        round.scene->tick(scriptedCommands(t, 3));
        sequence.push_back(round.scene->stateHash());
    }
    return sequence;
}

struct Recorder : ReplaySink {
    std::vector<Replay> kept;
    void keep(const Replay& replay) override { kept.push_back(replay); }
};

} // namespace

TEST(Determinism, SameSeedAndCommandsGiveTheSameHashAfterEveryTick)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE(level);
        const std::vector<uint64_t> first = hashes(level, 31, 1200);
        EXPECT_EQ(hashes(level, 31, 1200), first);
        // The hash follows the round: another seed parts from the first tick.
        const std::vector<uint64_t> other = hashes(level, 32, 1200);
        for (size_t t = 0; t < first.size(); ++t)
            ASSERT_NE(other[t], first[t]) << "tick " << t;
    }
}

// The round screen records a round played with the keyboard at 60 frames a
// second; the recording checks out without a window, and watched at 20 and
// 144 frames a second it passes through the same states to the same end.
TEST(Determinism, ARoundPlayedOnScreenReplaysAlikeAtAnyFrameRate)
{
    Settings settings;
    GameContext context{settings, 600, 800, nullptr, nullptr, nullptr, box2(0, 0, 800, 600), nullptr};
    SDLKeyboard keyboard;
    Recorder recorder;
    GameState state(context);
    state.setKeyboard(&keyboard);
    state.setReplaySink(&recorder);
    RoundSetup setup;
    setup.level = 3;
    state.newGame(2, 0, setup, 2); // the seed from the cycle counter, as in play
    const int keys[2][2] = {{settings.get(Settings::leftKey(0)), settings.get(Settings::rightKey(0))},
                            {settings.get(Settings::leftKey(1)), settings.get(Settings::rightKey(1))}};
    for (int frame = 0; frame < 60 * 20; ++frame) {
        for (int p = 0; p < 2; ++p) {
            const int phase = (frame / (23 + 11 * p)) % 4;
            phase == 1 ? keyboard.press(keys[p][0]) : keyboard.release(keys[p][0]);
            phase == 3 ? keyboard.press(keys[p][1]) : keyboard.release(keys[p][1]);
        }
        state.update(frame / 60.0, 1.0 / 60.0, 1.0f);
    }
    const uint64_t endOfPlay = state.sceneManager()->stateHash();
    const int ticksPlayed = state.sceneManager()->ticks();
    state.newGame(1, 0, setup); // the played round goes to the shelf
    ASSERT_EQ(recorder.kept.size(), 1u);
    const Replay& replay = recorder.kept[0];
    EXPECT_EQ(static_cast<int>(replay.ticks.size()), ticksPlayed);
    EXPECT_EQ(replay.finalHash, endOfPlay);
    EXPECT_EQ(replayFinalHash(replay), replay.finalHash);

    for (double fps : {20.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        state.watchReplay(replay);
        std::vector<uint64_t> seen;
        for (int frame = 0; frame < static_cast<int>(25 * fps); ++frame) {
            state.update(frame / fps, 1.0 / fps, 1.0f);
            seen.push_back(state.sceneManager()->stateHash());
        }
        EXPECT_EQ(state.sceneManager()->ticks(), ticksPlayed);
        EXPECT_EQ(state.sceneManager()->stateHash(), replay.finalHash);
    }
    // Watching records nothing.
    state.newGame(1, 0, setup);
    EXPECT_EQ(recorder.kept.size(), 1u);
}

// A command that changes one tick changes the end: the hash sees it.
TEST(Determinism, AReplayWithOneCommandChangedEndsElsewhere)
{
    Replay replay;
    replay.level = 0;
    replay.seed = 5;
    replay.people = 2;
    replay.computers = 1;
    for (int t = 0; t < 800; ++t)
        replay.ticks.push_back(Replay::pack(scriptedCommands(t, 2)));
    const uint64_t end = replayFinalHash(replay);
    EXPECT_EQ(replayFinalHash(replay), end);
    replay.ticks[400] ^= 0x1u;
    EXPECT_NE(replayFinalHash(replay), end);
}
