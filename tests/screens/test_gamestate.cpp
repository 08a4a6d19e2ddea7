// Setting up rounds: clamped player counts, the split screen, the level
// choice, and a new round replacing the old one whole.
#include <gtest/gtest.h>

#include "scene/gamecontext.h"
#include "res/settings.h"
#include "math/random.h"
#include "scene/camera.h"
#include "scene/levels.h"
#include "scene/particlesystem.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "scene/splitscreen.h"
#include "sdl/keyboard.h"
#include "screens/gamestate.h"

namespace {

// Drives a real GameState through whole rounds: a test starts one with newGame, steps it with
// update, usually 1/60 s at a time, and reads the scene, cameras, spectators and score back from
// it. The members depend on their order, since context is built from settings and state from
// context. The context's box starts at (10, 20) while its size is 800 by 600 from zero, so views
// laid out from the wrong one of the two show up.
struct GameStateFixture : testing::Test {
    Settings settings;
    GameContext context{settings, 600, 800, nullptr, nullptr, nullptr, box2(10, 20, 810, 620), nullptr};
    SDLKeyboard keyboard;
    GameState state{context};

    // Also hands the keyboard to the state. As an argument of newGame it is evaluated before the
    // call, so the keyboard is in place when the round is built. A level of -1 leaves the choice
    // to the state's own generator; the fixed seed makes rounds repeatable.
    RoundSetup setup(int level = -1)
    {
        RoundSetup s;
        s.level = level;
        s.fixedSeeds = true;
        s.seed = 3;
        state.setKeyboard(&keyboard);
        return s;
    }
};

} // namespace

TEST_F(GameStateFixture, PlayerCountsAreClamped)
{
    // Each row holds the people asked for, newGame's second argument and the worms expected.
    // People are held to 1 to 4, so 0 and -5 give 1 and 9 gives 4, while the second argument runs
    // from -5 to 20 without changing the count.
    const int cases[][3] = {{0, 3, 1}, {9, 3, 4}, {2, 20, 2}, {-5, -5, 1}, {3, 0, 3}};
    for (const auto& c : cases) {
        state.newGame(c[0], c[1], setup(0));
        EXPECT_EQ(static_cast<int>(state.sceneManager()->players().size()), c[2]) << c[0] << " humans";
        EXPECT_EQ(state.cameraCount(), c[2]);
    }
}

TEST(SplitScreen, OneViewPerPlayerWithPlayerZeroOnTheRight)
{
    const box2 s(0, 0, 800, 600);
    struct Case {
        int players;
        CameraSlot slots[4];
    };
    // The order of the slots matters as well as their boxes, because a slot's place is the
    // camera's index. With three players the left half is split between 1 and 2, and player 0 gets
    // a box of the same size centred in the right half, from 150 to 450.
    const Case cases[] = {
        {1, {{0, box2(0, 0, 800, 600)}}},
        {2, {{1, box2(0, 0, 400, 600)}, {0, box2(400, 0, 800, 600)}}},
        {3, {{1, box2(0, 300, 400, 600)}, {0, box2(400, 150, 800, 450)}, {2, box2(0, 0, 400, 300)}}},
        {4,
         {{1, box2(0, 300, 400, 600)},
          {3, box2(400, 300, 800, 600)},
          {2, box2(0, 0, 400, 300)},
          {0, box2(400, 0, 800, 300)}}},
    };
    for (const Case& c : cases) {
        const auto slots = splitScreen(s, c.players);
        for (int k = 0; k < c.players; ++k) {
            EXPECT_EQ(slots[static_cast<size_t>(k)].playerIndex, c.slots[k].playerIndex) << c.players << "/" << k;
            EXPECT_EQ(slots[static_cast<size_t>(k)].viewport, c.slots[k].viewport) << c.players << "/" << k;
        }
    }
    // Odd sizes: the centre is truncated.
    EXPECT_EQ(splitScreen(box2(0, 0, 801, 601), 3)[1].viewport, box2(400, 150, 801, 450));
}

TEST_F(GameStateFixture, CamerasFollowTheirPlayersInTheirShareOfTheScreen)
{
    state.newGame(2, 0, setup(1));
    ASSERT_EQ(state.cameraCount(), 2);
    // A camera's index is its place on the screen, not its player: with two people camera 0 shows
    // player 1 and camera 1 shows player 0.
    EXPECT_EQ(state.camera(0).playerIndex(), 1);
    EXPECT_EQ(state.camera(1).playerIndex(), 0);
    // The split boxes come from the render area (0, 0, width, height).
    box2 box;
    // Boxes taken from the context's offset box would put this view's corner at (410, 20) instead
    // of (400, 0).
    ASSERT_TRUE(state.camera(1).viewport(1.0, box));
    EXPECT_EQ(box, box2(400, 0, 800, 600));
}

TEST_F(GameStateFixture, LevelsAreDrawnFromTheStatesGeneratorOneValuePerRound)
{
    state.seedLevelChoice(12345u);
    // A second generator with the same seed runs in step with the state's. One draw too many or
    // too few in newGame would put the two out of step and fail a later round.
    Random expected(12345u);
    // Indexed by level. Levels 0 and 1 both have one surface, so this count backs up the level
    // check but cannot replace it.
    const int surfaceCounts[LEVEL_COUNT] = {1, 1, 3, 4};
    for (int round = 0; round < 12; ++round) {
        state.newGame(1, 0, setup());
        // The draw is scaled by the four levels and cut to a whole number: 0.6 gives 2.4 and so
        // level 2.
        const int level = static_cast<int>(expected.uniform() * 4.0);
        EXPECT_EQ(state.level(), level) << "round " << round;
        EXPECT_EQ(static_cast<int>(state.sceneManager()->surfaces().size()), surfaceCounts[level]);
    }
    // A chosen level leaves the generator where it was.
    state.newGame(1, 0, setup(2));
    EXPECT_EQ(state.level(), 2);
    state.newGame(1, 0, setup());
    EXPECT_EQ(state.level(), static_cast<int>(expected.uniform() * 4.0));
}

TEST_F(GameStateFixture, NewGameMidRoundStartsAFreshRound)
{
    state.newGame(2, 0, setup(0));
    for (int frame = 0; frame < 200; ++frame)
        state.update(frame / 60.0, 1.0 / 60.0, 1.0f);
    // Read only until the next newGame; the scene is fetched again after it, as the pointer
    // belongs to the round being replaced.
    SceneManager* old = state.sceneManager();
    ASSERT_GT(old->player(0).length(), 1);
    ASSERT_GT(old->activePowerups(), 0);

    state.newGame(3, 0, setup(0));
    SceneManager* scene = state.sceneManager();
    ASSERT_EQ(static_cast<int>(scene->players().size()), 3);
    for (const auto& p : scene->players()) {
        EXPECT_EQ(p->length(), 1);
        EXPECT_EQ(p->state(), ALIVE);
    }
    EXPECT_EQ(scene->activePowerups(), 0);
    EXPECT_EQ(scene->particles().count(), 0);
    EXPECT_FALSE(state.camera(0).initialized());
}

TEST_F(GameStateFixture, UpdateRunsTheSceneThenTheCameras)
{
    state.newGame(1, 0, setup(0));
    state.update(0.0, 0.03, 1.0f);
    // The single worm is the winner at once, and its camera already started growing.
    EXPECT_TRUE(state.sceneManager()->player(0).winner());
    // One update is enough only in this order. Cameras run before the scene would not yet see the
    // winner, so winFade would still be 0, and they would miss the head's newest position.
    EXPECT_TRUE(state.camera(0).initialized());
    EXPECT_GT(state.camera(0).winFade(), 0.0f);
    EXPECT_EQ(state.camera(0).position(), state.sceneManager()->player(0).headPart().position);
}

TEST_F(GameStateFixture, ComputerWormsJoinTheHumansWithoutViewsInTheirOwnColours)
{
    // Each row holds people, computers and the total expected. Computers are held to 0 to 3, so 9
    // beside one person makes 4 worms and -2 leaves 1. Only people get cameras, and they come
    // first in the player list.
    const int cases[][3] = {{1, 3, 4}, {2, 1, 3}, {4, 3, 7}, {2, 0, 2}, {1, 9, 4}, {1, -2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + " humans, " + std::to_string(c[1]) + " computers");
        state.newGame(c[0], 0, setup(0), c[1]);
        const SceneManager& scene = *state.sceneManager();
        ASSERT_EQ(static_cast<int>(scene.players().size()), c[2]);
        EXPECT_EQ(state.cameraCount(), c[0]);
        for (int i = 0; i < c[2]; ++i)
            EXPECT_EQ(scene.players()[static_cast<size_t>(i)]->isComputer(), i >= c[0]) << "worm " << i;
    }
    // Every worm's colour differs clearly from every other's.
    state.newGame(4, 0, setup(0), 3);
    const auto& worms = state.sceneManager()->players();
    for (size_t i = 0; i < worms.size(); ++i)
        for (size_t j = i + 1; j < worms.size(); ++j)
            EXPECT_GT((worms[i]->colour() - worms[j]->colour()).length(), 0.25f) << i << " and " << j;
}

TEST_F(GameStateFixture, TheRoundGoesOnAfterTheLastHumanUntilOneWormIsLeft)
{
    state.newGame(1, 0, setup(0), 2);
    // These references hold for the whole test because no further newGame replaces the round.
    SceneManager& scene = *state.sceneManager();
    Player& human = scene.player(0);
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            state.update(frame / 60.0, 1.0 / 60.0, 1.0f);
    };
    run(30);
    EXPECT_FALSE(human.winner());
    human.die();
    run(120); // the human's body has exploded
    ASSERT_FALSE(human.hasBody());
    EXPECT_TRUE(human.loser());
    EXPECT_FALSE(scene.player(1).winner());
    EXPECT_FALSE(scene.player(2).winner());

    // With the person gone, this death leaves worm 1 alone, which is what decides the round.
    scene.player(2).die();
    run(120);
    EXPECT_TRUE(scene.player(1).winner());
    EXPECT_TRUE(scene.player(2).loser());
    EXPECT_FALSE(human.winner());
    EXPECT_EQ(state.camera(0).winFade(), 0.0f);
}

// With computers playing on, a dead person's view follows a living worm
// instead of shrinking away, and ends on the computer that won.
TEST_F(GameStateFixture, ADeadPersonWatchesTheComputersPlayOn)
{
    state.newGame(1, 0, setup(0), 2);
    SceneManager& scene = *state.sceneManager();
    double time = 0.0;
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame, time += 1.0 / 60.0)
            state.update(time, 1.0 / 60.0, 1.0f);
    };
    run(30);
    scene.player(0).die();
    run(120);
    ASSERT_FALSE(scene.player(0).hasBody());
    ASSERT_FALSE(scene.decided());
    // The spectator is indexed by view, but followed() gives a player index. Either computer will
    // do, so the rest of the test works from whichever was picked.
    const int watched = state.spectator(0).followed();
    EXPECT_TRUE(watched == 1 || watched == 2) << watched;
    EXPECT_EQ(state.camera(0).followed(), watched);
    EXPECT_EQ(state.camera(0).loseFade(), 0.0f);
    box2 view;
    EXPECT_TRUE(state.camera(0).viewport(1.0, view));
    EXPECT_LT((state.camera(0).position() - scene.player(watched).headPart().position).length(), 0.2f);

    // The person's turn key switches to the other computer, and back.
    const int other = 3 - watched;
    // The computers are worms 1 and 2, so 3 - watched names the other one. A frame is run after
    // the key before the camera is checked.
    state.onKeyDown(settings.get(Settings::rightKey(0)));
    run(1);
    EXPECT_EQ(state.camera(0).followed(), other);
    state.onKeyDown(settings.get(Settings::leftKey(0)));
    run(1);
    EXPECT_EQ(state.camera(0).followed(), watched);

    scene.player(watched).die();
    run(120);
    ASSERT_TRUE(scene.player(other).winner());
    EXPECT_EQ(state.camera(0).followed(), other);
    EXPECT_EQ(state.camera(0).loseFade(), 0.0f);
}

// Without computers a dead person's view is a loser's: it shrinks away.
TEST_F(GameStateFixture, WithoutComputersALosersViewShrinksAway)
{
    state.newGame(2, 0, setup(0));
    SceneManager& scene = *state.sceneManager();
    for (int frame = 0; frame < 30; ++frame)
        state.update(frame / 60.0, 1.0 / 60.0, 1.0f);
    scene.player(0).die();
    for (int frame = 0; frame < 240; ++frame)
        state.update(frame / 60.0, 1.0 / 60.0, 1.0f);
    // Camera 1 is player 0's (player 0 on the right).
    EXPECT_EQ(state.camera(1).followed(), 0);
    // Spectators are indexed by view like cameras. With no computer to watch, this one stays idle
    // and the camera remains with its own dead player.
    EXPECT_FALSE(state.spectator(1).watching());
    EXPECT_GT(state.camera(1).loseFade(), 0.9f);
}

// Fixed seeds replay a round with computers exactly.
TEST_F(GameStateFixture, RoundsWithComputersReplayUnderFixedSeeds)
{
    std::vector<vec3> first;
    // The first run stores where each worm ended after ten seconds; the second must match exactly,
    // with no tolerance, so any unseeded draw that moves a worm shows up.
    for (int run = 0; run < 2; ++run) {
        state.newGame(1, 0, setup(3), 3);
        for (int frame = 0; frame < 600; ++frame)
            state.update(frame / 60.0, 1.0 / 60.0, 1.0f);
        for (int i = 0; i < 4; ++i) {
            const Player& p = state.sceneManager()->player(i);
            // The head is asked for only while the worm has a body; for a dead one its length is
            // compared instead.
            const vec3 at = p.hasBody() ? p.headPart().position : vec3(static_cast<float>(p.length()));
            if (run == 0)
                first.push_back(at);
            else
                EXPECT_EQ(at, first[static_cast<size_t>(i)]) << "worm " << i;
        }
    }
}

// P stops the round dead (no tick, no worm, no spark, nothing recorded) and
// goes on where it stopped; a P that steers a person is that person's key.
TEST_F(GameStateFixture, PPausesAndResumesTheRound)
{
    state.newGame(2, 0, setup(1), 1);
    double time = 0.0;
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame, time += 1.0 / 60.0)
            state.update(time, 1.0 / 60.0, 1.0f);
    };
    run(60);
    const SceneManager& scene = *state.sceneManager();
    const int ticks = scene.ticks();
    const uint64_t hash = scene.stateHash();
    const size_t recorded = state.recording().ticks.size();
    const vec3 view = state.camera(0).position();

    state.onKeyDown('p');
    ASSERT_TRUE(state.paused());
    // The time passed in keeps advancing for these five seconds, so the pause has to hold back the
    // round even though the clock does not stop.
    run(300);
    EXPECT_EQ(scene.ticks(), ticks);
    EXPECT_EQ(scene.stateHash(), hash);
    EXPECT_EQ(state.recording().ticks.size(), recorded);
    EXPECT_EQ(state.camera(0).position(), view);

    state.onKeyDown('p');
    EXPECT_FALSE(state.paused());
    run(60);
    EXPECT_GE(scene.ticks(), ticks + 39);

    // A new round is never paused.
    state.onKeyDown('p');
    state.newGame(2, 0, setup(1), 1);
    EXPECT_FALSE(state.paused());

    // Player index 1 is the second person of this round, so the key is now taken for steering and
    // must not pause.
    settings.set(Settings::leftKey(1), 'p');
    state.onKeyDown('p');
    EXPECT_FALSE(state.paused()) << "P steers player 2 here";
}

// The match rules: no tick before the countdown ends, fair starts recorded
// for the replay, double speed once only computers are left, the views
// staying in place for the winner's name, and a match that ends at N wins
// and starts over with the next round.
TEST_F(GameStateFixture, AMatchCountsDownRunsFastWithoutPeopleAndEndsAtNWins)
{
    state.setMatch(2);
    double time = 0.0;
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame, time += 1.0 / 60.0)
            state.update(time, 1.0 / 60.0, 1.0f);
    };
    // Computer 1 wins all three rounds of a match to 2: its tally goes 1, then 2, which makes it
    // match winner, then back to 1 because round three opens a new match.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        state.newGame(1, 0, setup(0), 2);
        SceneManager& scene = *state.sceneManager();
        EXPECT_TRUE(state.matchRules());
        EXPECT_TRUE(state.recording().fairStarts);
        run(170); // 2.83 s of the countdown
        EXPECT_GT(state.countdown(), 0.0);
        EXPECT_EQ(scene.ticks(), 0);
        // These frames bring the total to 200, or 3.33 s, so the countdown must end between 2.83 s
        // and there, with ticks following at once.
        run(30);
        EXPECT_EQ(state.countdown(), 0.0);
        EXPECT_GT(scene.ticks(), 0);
        EXPECT_EQ(state.speed(), 1.0);
        EXPECT_FALSE(state.onlyComputersLeft());

        scene.player(0).die();
        run(120);
        ASSERT_FALSE(scene.decided());
        EXPECT_EQ(state.speed(), 2.0);
        EXPECT_TRUE(state.onlyComputersLeft()) << "the view says Return skips the rest";
        const int ticks = scene.ticks();
        run(60);
        // Twice the 39 ticks that the pause test expects at least from one second at normal speed.
        EXPECT_GE(scene.ticks() - ticks, 78) << "a second runs two seconds of ticks";

        // Computer 1 wins every round: after two the match is its.
        scene.player(2).die();
        // Waits for the score rather than a fixed time, for at most ten seconds, as the round is
        // not decided at the moment of the death.
        for (int i = 0; i < 600 && !state.score().decided(); ++i)
            run(1);
        ASSERT_TRUE(scene.player(1).winner());
        EXPECT_FALSE(state.onlyComputersLeft());
        EXPECT_EQ(state.camera(0).winFade(), 0.0f);
        EXPECT_EQ(state.camera(0).loseFade(), 0.0f);
        EXPECT_EQ(state.camera(0).followed(), 1) << "the person's view shows the winner";
        EXPECT_EQ(state.score().wins(1), round == 3 ? 1 : round);
        EXPECT_EQ(state.score().matchWinner(), round == 2 ? 1 : -1);
    }
}

TEST_F(GameStateFixture, TheClassicGameHasNoCountdownAndNoFairStarts)
{
    // Zero wins turns the match rules off, so a single step of 0.1 s already has to produce ticks.
    state.setMatch(0);
    state.newGame(1, 0, setup(0), 2);
    EXPECT_FALSE(state.matchRules());
    EXPECT_FALSE(state.recording().fairStarts);
    EXPECT_EQ(state.countdown(), 0.0);
    state.update(0.0, 0.1, 1.0f);
    EXPECT_GT(state.sceneManager()->ticks(), 0);
}
