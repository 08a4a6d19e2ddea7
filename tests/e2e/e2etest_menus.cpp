// The splash and the five menu screens driven like a player would: keys,
// the mouse and its wheel, checked through the window's pixels and what the
// game saves on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gamedriver.h"
#include "support/menuscreens.h"

namespace {

class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
        ASSERT_TRUE(game.start()) << game.errors();
    }
    // Leaves from the main screen through "Quit" (Escape there) and returns
    // the settings saved at exit.
    std::string quitFromMain()
    {
        game.key("Escape", 0.0);
        EXPECT_EQ(game.waitForExit(), 0);
        return game.read("orbivex.ini");
    }

    GameDriver game;
};

TEST_F(MenuWalk, AnyKeyLeavesTheSplashForTheMainMenu)
{
    const Screenshot splash = game.grab();
    keepScreenshot(splash, "splash");
    EXPECT_EQ(titlePixels(splash), 0);
    // The logo is lit in the middle of the screen.
    EXPECT_GT(splash.count(0.3f, 0.3f, 0.7f, 0.6f, [](int r, int g, int b) { return r + g + b > 300; }), 500);

    game.key("x");
    const Screenshot menu = game.grab();
    keepScreenshot(menu, "menu-main");
    EXPECT_GT(titlePixels(menu), 300);
    EXPECT_EQ(iniValue(quitFromMain(), "humans"), 2);
}

TEST_F(MenuWalk, TheMouseWheelLeavesTheSplashToo)
{
    game.clickMenu(-0.9f, -0.9f, 5);
    EXPECT_GT(titlePixels(game.grab()), 300);
    quitFromMain();
}

TEST_F(MenuWalk, EachMenuShowsItsOwnTitle)
{
    std::vector<Screenshot> shots;
    game.key("space");
    shots.push_back(game.grab());       // ORBIVEX
    game.key("Return");
    shots.push_back(game.grab());       // GAME
    game.key("Escape");                 // back to the main screen
    game.key("Down", 0.2);
    game.key("Return");
    shots.push_back(game.grab());       // SETTINGS
    game.key("Return");
    shots.push_back(game.grab());       // GRAPHICS
    game.key("Escape");                 // nothing changed: "Back"
    game.key("Down", 0.2);
    game.key("Return");
    shots.push_back(game.grab());       // SOUND

    const char* names[] = {"menu-main", "menu-game", "menu-settings", "menu-graphics", "menu-sound"};
    for (size_t i = 0; i < shots.size(); ++i) {
        keepScreenshot(shots[i], names[i]);
        EXPECT_GT(titlePixels(shots[i]), 300) << names[i];
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(titleDifference(shots[i], shots[j]), 300) << names[i] << " vs " << names[j];
        // The items sit in the middle, in their own colours.
        EXPECT_GT(shots[i].count(0.35f, 0.3f, 0.65f, 0.6f,
                                 [](int r, int g, int b) { return r > 120 && r > b + 40 && g > 40; }),
                  200)
            << names[i];
    }
    game.key("Escape");                 // SOUND -> SETTINGS
    game.key("Escape");                 // SETTINGS -> main
    EXPECT_TRUE(game.running());
    quitFromMain();
}

TEST_F(MenuWalk, ArrowKeysAndReturnChangeTheNumberOfPlayers)
{
    game.key("space");
    game.key("Return");          // GAME
    game.key("Down", 0.2);       // "Players: 2"
    game.key("Right", 0.2);      // 3
    game.key("Right", 0.2);      // 4
    game.key("Return", 0.2);     // activating steps up too: wraps to 2 (1 only with computers)
    game.key("Left", 0.2);       // wraps down to 4
    game.key("Up", 0.2);         // "Start"
    game.key("Up", 0.2);         // wraps to "Back"
    game.key("Return");          // main
    EXPECT_EQ(iniValue(quitFromMain(), "humans"), 4);
}

TEST_F(MenuWalk, AKeyReboundOnTheControlsScreenIsSavedOnLeavingIt)
{
    game.key("space");
    game.key("Down", 0.2);
    game.key("Return");                 // SETTINGS
    game.key("Down", 0.2);
    game.key("Down", 0.2);
    game.key("Return");                 // CONTROLS
    const Screenshot controls = game.grab();
    keepScreenshot(controls, "menu-controls");
    EXPECT_GT(titlePixels(controls), 300);
    // Player 1's two items in its light cyan (the other menus show under
    // 900 such pixels there, from the creatures' glow; CONTROLS about 2200).
    const auto cyan = [](int r, int g, int b) { return b > 150 && g > 150 && r < g - 40; };
    EXPECT_GT(controls.count(0.3f, 0.1f, 0.7f, 0.4f, cyan), 1500);
    game.key("Return", 0.2);            // "Player 1 left" waits
    game.key("d", 0.2);                 // player 2's: refused
    game.key("q", 0.2);
    game.key("Escape");                 // leaves, and saves
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "player0left"), 'q');
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "player1right"), 'd');
    game.key("Escape");                 // SETTINGS -> main
    EXPECT_EQ(iniValue(quitFromMain(), "player0left"), 'q');
}

TEST_F(MenuWalk, MouseClicksWalkTheMenus)
{
    game.clickMenu(0.0f, -0.9f);            // any click leaves the splash
    game.clickMenu(0.0f, 0.2f);             // "Settings"
    game.clickMenu(0.0f, 0.4f, 4);          // the wheel clicks "Sound"
    game.clickMenu(0.0f, 0.4f, 1, 0.2);     // "Vol. FX 7/10" -> 8
    game.clickMenu(0.0f, 0.4f, 3, 0.2);     // right button -> 9
    game.clickMenu(0.0f, 0.9f, 1, 0.2);     // outside every item: nothing
    game.clickMenu(0.0f, 0.0f);             // "Back" to SETTINGS
    game.clickMenu(0.0f, -0.2f);            // "Back" (below "Accessibility") to main
    game.clickMenu(0.0f, 0.0f, 1, 0.0);     // "Quit"
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "soundfx"), 9);
}

TEST_F(MenuWalk, StartRunsARoundThatKeepsGoingBehindTheMenu)
{
    game.key("space");
    const Screenshot mainMenu = game.grab();
    game.key("Return");                     // GAME
    const Screenshot gameMenu = game.grab();
    game.key("Return", 2.0);                // "Start"
    const Screenshot round = game.grab();
    keepScreenshot(round, "round");
    EXPECT_EQ(titlePixels(round), 0);
    // Two players: two views framed in their colours, cyan and pink.
    const int cyan = round.count(0.0f, 0.0f, 1.0f, 1.0f,
                                 [](int r, int g, int b) { return g > 180 && b > 180 && r < g - 30; });
    const int pink = round.count(0.0f, 0.0f, 1.0f, 1.0f,
                                 [](int r, int g, int b) { return r > 180 && b > 150 && g < r - 60; });
    EXPECT_GT(cyan, 500);
    EXPECT_GT(pink, 500);
    game.key("Return", 1.0);                // a new round at once
    EXPECT_GT(game.grab().differingPixels(round, 0.0f, 0.0f, 1.0f, 1.0f), 1000);

    game.key("Escape");                     // play -> the GAME menu, not the main one
    const Screenshot over = game.grab();
    // The plain title lets the round show between its letters: the band
    // is told by which title it is nearer to.
    EXPECT_LT(2 * titleDifference(over, gameMenu), titleDifference(over, mainMenu));
    EXPECT_GT(titlePixels(over), 300);
    game.key("Escape");                     // "Back" to main
    quitFromMain();
}

} // namespace
