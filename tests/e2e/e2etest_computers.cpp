// One person against three computer worms, set up and started from the GAME
// menu of the real game: the computers' worms show in the person's view in
// their own colours and move there, the round ends by itself (the person's
// worm dies and its view closes, or it is the last one left and wins), and
// the choice is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "support/gamedriver.h"
#include "support/menuscreens.h"

namespace {

double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The computers' white, violet and chartreuse as the lit, post-processed
// balls show them; none of them is the level's blue, a power-up's red to
// orange or the person's cyan.
bool computerColour(int r, int g, int b)
{
    const bool white = std::min({r, g, b}) > 200 && std::max({r, g, b}) - std::min({r, g, b}) < 35;
    const bool violet = b > 180 && r > 110 && g + 40 < r && b > r + 30;
    const bool chartreuse = g > 180 && r > 120 && b < 90 && g > r + 30;
    return white || violet || chartreuse;
}

bool cyan(int r, int g, int b) { return g > 170 && b > 170 && std::abs(g - b) < 60 && r + 100 < g; }

// Computer-coloured pixels inside the view, clear of its border.
int computerPixels(const Screenshot& shot) { return shot.count(0.1f, 0.1f, 0.9f, 0.9f, computerColour); }

// The person's view is framed in cyan at the window's edges until it closes.
bool viewOpen(const Screenshot& shot)
{
    return shot.count(0.0f, 0.45f, 0.02f, 0.55f, cyan) + shot.count(0.98f, 0.45f, 1.0f, 0.55f, cyan) > 0;
}

// "You win" in white across the middle of the view, and no computer worm
// left anywhere else in it (a white worm could pass the middle).
bool winText(const Screenshot& shot)
{
    const int white =
        shot.count(0.3f, 0.42f, 0.7f, 0.58f, [](int r, int g, int b) { return std::min({r, g, b}) > 200; });
    const int computers =
        shot.count(0.1f, 0.1f, 0.9f, 0.4f, computerColour) + shot.count(0.1f, 0.6f, 0.9f, 0.9f, computerColour);
    return white > 300 && computers < 20;
}

} // namespace

TEST(ComputerWorms, OnePersonAgainstThreeComputersFromTheMenu)
{
    GameDriver game;
    game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
    ASSERT_TRUE(game.start()) << game.errors();
    // Generous pauses: a key that arrives while a screen still fades in
    // selects but does not activate.
    game.key("space", 1.5);
    game.key("Return", 1.5); // GAME, "Start" selected
    game.key("Down", 0.2);   // "Players: 2"
    game.key("Down", 0.2);   // "Computers: 0"
    game.key("Right", 0.2);
    game.key("Right", 0.2);
    game.key("Right", 0.2);  // 3
    game.key("Up", 0.2);     // "Players: 2"
    game.key("Left", 0.2);   // 1, offered now that computers play
    const Screenshot menu = game.grab();
    keepScreenshot(menu, "menu-game-computers");
    game.key("Up", 0.2);     // "Start"
    game.key("Return", 1.5);

    // The computers come into view and move: their pixels change between
    // two looks half a second apart.
    Screenshot seen, before;
    int moved = 0;
    const double lookUntil = seconds() + 60.0;
    while (seconds() < lookUntil && moved < 3) {
        const Screenshot shot = game.grab();
        if (computerPixels(shot) > 40) {
            if (!before.empty() && computerPixels(before) > 40 &&
                before.differingPixels(shot, 0.1f, 0.1f, 0.9f, 0.9f) > 200) {
                ++moved;
                seen = shot;
            }
            before = shot;
        } else {
            before = Screenshot();
        }
        game.key("Shift_L", 0.5); // a key no worm uses: half a second of play
    }
    ASSERT_GE(moved, 3) << "no computer worm was seen moving in the person's view";
    keepScreenshot(seen, "round-against-computers");

    // Nobody steers the person's worm: it crawls on until it runs into a
    // body, or until the computers are gone. Out, the person's view stays
    // open and watches a computer play on (the log says whom); a winner's
    // view says "You win".
    bool lost = false;
    int winning = 0;
    const double endBy = seconds() + 240.0;
    Screenshot last;
    while (seconds() < endBy && !lost && winning < 3) {
        last = game.grab();
        lost = game.log().find("Player 1 is out, watching") != std::string::npos || !viewOpen(last);
        winning = winText(last) ? winning + 1 : 0;
        game.key("Shift_L", 0.5);
    }
    keepScreenshot(last, "round-against-computers-end");
    EXPECT_TRUE(lost || winning >= 3) << "the round did not end by itself within four minutes";
    if (lost) {
        // Watching, not a black view: the person's view is still there.
        pause(1.0);
        EXPECT_TRUE(viewOpen(game.grab()) || game.log().find("round decided") != std::string::npos);
    }

    game.key("Escape");      // the GAME menu
    game.key("Escape");      // "Back" to the main screen
    game.key("Escape", 0.0); // "Quit"
    EXPECT_EQ(game.waitForExit(), 0);
    const std::string ini = game.read("orbivex.ini");
    EXPECT_EQ(iniValue(ini, "humans"), 1);
    EXPECT_EQ(iniValue(ini, "computers"), 3);
}
