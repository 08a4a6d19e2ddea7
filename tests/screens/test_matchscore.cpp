// The session's score as the HUD shows it: a decided round counts once for
// its winner, a draw for nobody, and the tally lasts from round to round
// until the number of players changes. Each round's frame rate is logged once.
#include <gtest/gtest.h>

#include "res/settings.h"
#include "scene/gamecontext.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "sdl/keyboard.h"
#include "screens/gamestate.h"
#include "support/logcapture.h"

namespace {

struct MatchFixture : testing::Test {
    Settings settings;
    GameContext context{settings, 600, 800, nullptr, nullptr, nullptr, box2(0, 0, 800, 600), nullptr};
    SDLKeyboard keyboard;
    GameState state{context};
    double time = 0.0;

    void newRound(int humans)
    {
        RoundSetup s;
        s.level = 0;
        s.fixedSeeds = true;
        s.seed = 7;
        state.setKeyboard(&keyboard);
        state.newGame(humans, 0, s);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            state.update(time, 1.0 / 50.0, 1.0f);
            time += 1.0 / 50.0;
        }
    }
    // Kills these players and plays until the round is decided (their
    // bodies take a while to burst).
    void playOutWith(std::initializer_list<int> dying)
    {
        for (int p : dying)
            state.sceneManager()->player(p).die();
        for (int i = 0; i < 1000 && !state.sceneManager()->decided(); ++i)
            frames(1);
        ASSERT_TRUE(state.sceneManager()->decided());
    }
    int wins(int player) const { return state.score().wins(player); }
};

TEST_F(MatchFixture, ADecidedRoundCountsOnceForItsWinner)
{
    newRound(3);
    frames(20);
    EXPECT_FALSE(state.score().decided());
    EXPECT_EQ(wins(0) + wins(1) + wins(2), 0);

    playOutWith({0, 2});
    EXPECT_TRUE(state.score().decided());
    EXPECT_EQ(wins(1), 1);
    EXPECT_EQ(wins(0), 0);
    EXPECT_EQ(wins(2), 0);
    frames(100); // the round plays on after its end: no second count
    EXPECT_EQ(wins(1), 1);

    // The tally carries over to the next round of as many players.
    newRound(3);
    EXPECT_FALSE(state.score().decided());
    EXPECT_EQ(wins(1), 1);
    playOutWith({1, 2});
    EXPECT_EQ(wins(0), 1);
    EXPECT_EQ(wins(1), 1);

    // A round nobody survives is decided for nobody.
    newRound(3);
    playOutWith({0, 1, 2});
    EXPECT_TRUE(state.score().decided());
    EXPECT_EQ(wins(0) + wins(1) + wins(2), 2);
}

TEST_F(MatchFixture, ADifferentNumberOfPlayersStartsTheTallyAfresh)
{
    newRound(2);
    playOutWith({1});
    ASSERT_EQ(wins(0), 1);
    newRound(2);
    EXPECT_EQ(wins(0), 1);
    newRound(4);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(wins(p), 0) << p;
    newRound(2);
    EXPECT_EQ(wins(0), 0);
    EXPECT_EQ(wins(-1), 0);
    EXPECT_EQ(wins(7), 0);
}

TEST_F(MatchFixture, EachRoundLogsItsAverageFrameRateOnceWhenDecidedOrReplaced)
{
    LogCapture log;
    state.setLogFrameRate(true); // the frame rate is shown (F3)
    newRound(2);
    frames(50); // one second at 50 frames a second
    newRound(2);
    EXPECT_EQ(log.count(Logger::INFO, "round replaced after 1.0 s: 50 frames, 50.0 fps on average"), 1);

    playOutWith({0});
    const int decided = log.count(Logger::INFO, "round decided after");
    EXPECT_EQ(decided, 1);
    frames(10);
    newRound(2); // already logged when it was decided
    EXPECT_EQ(log.count(Logger::INFO, "round replaced"), 1);
    EXPECT_EQ(log.count(Logger::INFO, "round decided"), 1);
}

} // namespace

// Without the frame rate shown the log gets no frame rates at all.
TEST_F(MatchFixture, NoFrameRateIsLoggedWhileTheCounterIsHidden)
{
    LogCapture log;
    newRound(2);
    frames(50);
    newRound(2);
    playOutWith({0});
    newRound(2);
    EXPECT_EQ(log.count(Logger::INFO, "fps on average"), 0);
}
