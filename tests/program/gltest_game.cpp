// The Game with its real resources on a GL context: how keys, the mouse and
// the menu actions move between screens, what is dropped during a fade, and
// which items refuse to work without post-processing.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/gamecontext.h"
#include "sdl/keyboard.h"
#include "program/game.h"
#include "program/networkplay.h"
#include "res/settings.h"
#include "screens/gamestate.h"
#include "screens/menustate.h"
#include "screens/splash1state.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "sdl/sdl.h"
#include "support/glcontext.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

namespace {

constexpr int ESCAPE = 27;
constexpr int RETURN = 13;
constexpr int UP = 273;
constexpr int DOWN = 274;
constexpr int RIGHT = 275;
constexpr int LEFT = 276;
constexpr int F3 = 284;

// The window's pixels as drawn so far (rows from the bottom).
std::vector<unsigned char> windowPixels()
{
    std::vector<unsigned char> rgb(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// How many pixels of the box (window pixels, y up) differ between two frames.
int changedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, box2 box)
{
    int changed = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const size_t i = static_cast<size_t>((y * 640 + x) * 3);
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
                ++changed;
        }
    return changed;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGLContext(640, 480);
        s.set(Setting::RESOLUTION, 1);
        s.set(Setting::FULLSCREEN, 0);
        s.startRun();
        game = std::make_unique<Game>(s, box2(0, 0, 640, 480), 640, 480);
    }
    void TearDown() override { game.reset(); }

    // Runs (and draws) frames until any fade is over; returns whether the
    // game asked to quit.
    bool settle()
    {
        bool quit = false;
        for (int i = 0; i < 3; ++i) {
            time += 0.15;
            quit = game->update(time, 0.15) || quit;
            game->draw(time);
        }
        return quit;
    }
    // Window pixels of a point in menu units (the viewport is the window).
    void pointAt(float x, float y)
    {
        game->onMouseMove((x + 1.0f) * 320.0f, (1.0f - y) * 240.0f, 3.0f, 2.0f);
    }

    // A two-player round on a chosen level, shown after its fade.
    void playRound()
    {
        setup.level = 0;
        setup.fixedSeeds = true;
        setup.seed = 5;
        game->gameState().setKeyboard(&keyboard);
        game->gameState().newGame(2, 0, setup);
        game->setState(&game->gameState());
        settle();
    }

    Settings s;
    std::unique_ptr<Game> game;
    double time = 0.0;
    RoundSetup setup;
    SDLKeyboard keyboard;
};

TEST_F(GameTest, SplashThenArrowKeysWrapAroundTheMenu)
{
    settle();
    EXPECT_EQ(game->state(), &game->splash());
    game->onKeyDown('q', 0, 'q');
    EXPECT_EQ(game->state(), &game->mainMenu());
    // Selection is no switch: it works during the fade.
    game->onKeyDown(UP, 0, 0);
    EXPECT_EQ(game->mainMenu().selected(), 2);
    game->onKeyDown(DOWN, 0, 0);
    EXPECT_EQ(game->mainMenu().selected(), 0);
    // Keys of any code, mapped or not, change nothing.
    for (int key : {-5, 0, 1, 400, 100000})
        game->onKeyDown(key, 0, 0);
    EXPECT_EQ(game->state(), &game->mainMenu());
    EXPECT_FALSE(settle());
}

TEST_F(GameTest, ASecondActivationDuringTheFadeStartsTheRoundButCannotSwitch)
{
    game->onMouseDown(4); // the wheel leaves the splash
    settle();
    ASSERT_EQ(game->state(), &game->mainMenu());
    game->onKeyDown(RETURN, 0, 0);        // "Play"
    EXPECT_EQ(game->state(), &game->gameMenu());
    game->onKeyDown(RETURN, 0, 0);        // "Start", while the fade runs
    EXPECT_EQ(game->state(), &game->gameMenu());
    EXPECT_NE(game->gameState().sceneManager(), nullptr);
    settle();
    game->onKeyDown(RETURN, 0, 0);        // now it switches
    EXPECT_EQ(game->state(), &game->gameState());
}

TEST_F(GameTest, EscapeTakesTheLastItemAndLeavesPlayForTheGameMenu)
{
    game->onKeyDown(' ', 0, ' ');
    settle();
    game->onKeyDown(RETURN, 0, 0);        // GAME, "Start" selected
    settle();
    game->onKeyDown(DOWN, 0, 0);          // "Players"
    game->onKeyDown(ESCAPE, 0, 0);        // "Back" all the same
    EXPECT_EQ(game->state(), &game->mainMenu());
    settle();

    game->onKeyDown(RETURN, 0, 0);
    settle();
    EXPECT_EQ(game->gameMenu().selected(), 1); // kept while away
    game->onKeyDown(UP, 0, 0);
    game->onKeyDown(RETURN, 0, 0);        // "Start"
    settle();
    ASSERT_EQ(game->state(), &game->gameState());
    // The new round's scene may take the very block the old one freed, so
    // it is told apart by its ticks: the first round has run, a new one has not.
    ASSERT_GT(game->gameState().sceneManager()->ticks(), 0);
    game->onKeyDown(' ', 0, ' ');         // a new round at once
    EXPECT_EQ(game->gameState().sceneManager()->ticks(), 0);
    EXPECT_EQ(game->state(), &game->gameState());
    game->onKeyDown(ESCAPE, 0, 0);
    EXPECT_EQ(game->state(), &game->gameMenu());
    settle();
    game->onKeyDown(ESCAPE, 0, 0);        // GAME -> main
    settle();
    game->onKeyDown(ESCAPE, 0, 0);        // main: "Quit"
    EXPECT_TRUE(settle());
    EXPECT_FALSE(game->restartRequested());
}

// A long session in the menus must not fill the log: once each screen has
// been seen, walking them again creates no GL object (the settled menus'
// texts share one layer).
TEST_F(GameTest, WalkingTheMenusAgainCreatesNoGLObjects)
{
    game->onKeyDown(' ', 0, ' ');
    settle();
    auto walk = [&] {
        for (MenuState* menu : {&game->gameMenu(), &game->mainMenu(), &game->settingsMenu(), &game->graphicsMenu(),
                                &game->settingsMenu(), &game->soundMenu(), &game->settingsMenu(),
                                &game->controlsMenu(), &game->settingsMenu(), &game->mainMenu()}) {
            game->setState(menu);
            settle();
        }
    };
    walk();
    LogCapture log;
    walk();
    walk();
    EXPECT_EQ(log.count(Logger::INFO, ".this("), 0) << (log.messages().empty() ? "" : log.messages()[0].second);
    EXPECT_EQ(log.count(Logger::INFO, "~this"), 0);
}

TEST_F(GameTest, GreyedItemsIgnoreKeysButNotClicks)
{
    game->onKeyDown(' ', 0, ' ');
    settle();
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(RETURN, 0, 0);        // SETTINGS
    settle();
    game->onKeyDown(RETURN, 0, 0);        // GRAPHICS
    settle();
    ASSERT_EQ(game->state(), &game->graphicsMenu());
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(DOWN, 0, 0);          // "Post-FX: on"
    game->onKeyDown(RETURN, 0, 0);
    EXPECT_FALSE(s.usePostProcessing());
    settle();

    // The pointer over "Gamma: 2/10" selects it (first matching box).
    pointAt(0.0f, 0.06f);
    EXPECT_EQ(game->graphicsMenu().selected(), 4);
    EXPECT_EQ(game->graphicsMenu().itemText(4), "Gamma: 2/10"); // greyed: no frame
    game->onKeyDown(RETURN, 0, 0);
    game->onKeyDown(LEFT, 0, 0);
    game->onKeyDown(RIGHT, 0, 0);
    EXPECT_EQ(s.gammaModifier(), 2);
    game->onMouseDown(1);
    EXPECT_EQ(s.gammaModifier(), 3);
    EXPECT_TRUE(game->context().mouseDown());
    settle();

    // A click outside every item does nothing.
    pointAt(0.0f, 0.95f);
    game->onMouseDown(1);
    EXPECT_EQ(game->state(), &game->graphicsMenu());
    EXPECT_FALSE(settle());
}

TEST_F(GameTest, ChangingTheResolutionTurnsBackIntoApplyAndEndsTheGame)
{
    game->onKeyDown(' ', 0, ' ');
    settle();
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(RETURN, 0, 0);
    settle();
    game->onKeyDown(RETURN, 0, 0);        // GRAPHICS, the resolution selected
    settle();
    MenuState& graphics = game->graphicsMenu();
    EXPECT_EQ(graphics.itemText(0), "< 640 x 480 >");
    EXPECT_EQ(graphics.itemText(6), "Back");
    game->onKeyDown(LEFT, 0, 0);
    EXPECT_EQ(graphics.itemText(0), "< Auto res. >");
    EXPECT_EQ(graphics.itemText(6), "Apply");
    game->onKeyDown(ESCAPE, 0, 0);
    EXPECT_TRUE(settle());
    EXPECT_TRUE(game->restartRequested());
    EXPECT_EQ(s.resolution(), 0);
}

TEST_F(GameTest, MouseMapsIntoTheViewportAndItsMotionIsBounded)
{
    EXPECT_EQ(game->context().mousePosition(), vec2(-2.0f, 2.0f));
    game->onMouseMove(480.0f, 120.0f, 300.0f, 0.0f);
    EXPECT_NEAR(game->context().mousePosition().x, 0.5f, 1e-6f);
    EXPECT_NEAR(game->context().mousePosition().y, 0.5f, 1e-6f);
    EXPECT_NEAR(game->context().mouseVelocity().length(), 0.0119f, 1e-6f);
    settle();
    // The motion dies away once the mouse rests: three frames of 0.15 s,
    // each keeping expApprox(-0.6) = 0.508 of it.
    EXPECT_NEAR(game->context().mouseVelocity().length(), 0.0119f * 0.508f * 0.508f * 0.508f, 1e-6f);
}

TEST_F(GameTest, AReboundKeyIsRefusedWhenTakenSavedOnLeavingAndSteers)
{
    TempDir dir;
    const std::string file = dir.file("orbivex.ini");
    s.save(file);
    s.load(file); // the file the screen saves to
    game->onKeyDown(' ', 0, ' ');
    settle();
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(RETURN, 0, 0);        // SETTINGS
    settle();
    EXPECT_EQ(game->settingsMenu().itemText(2), "Controls");
    EXPECT_EQ(game->settingsMenu().itemText(3), "Accessibility");
    EXPECT_EQ(game->settingsMenu().itemText(4), "Back");
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(RETURN, 0, 0);
    settle();
    MenuState& controls = game->controlsMenu();
    ASSERT_EQ(game->state(), &controls);
    ASSERT_EQ(controls.count(), 9);
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: Left >");
    EXPECT_EQ(controls.itemText(3), "Player 2 right: D");
    EXPECT_EQ(controls.itemText(7), "Player 4 right: Keypad 6");

    game->onKeyDown(RETURN, 0, 0);
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: press a key >");
    game->onKeyDown('d', 0, 'd');
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: D is player 2's right >");
    game->onKeyDown(RIGHT, 0, 0);
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: Right is player 1's right >");
    game->onKeyDown(' ', 0, ' ');
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: Space is the game's >");
    game->onPadKey(DOWN);                 // the pad's directions are no key to take
    EXPECT_EQ(controls.selected(), 0);
    game->onKeyDown(ESCAPE, 0, 0);        // cancels the wait, stays
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: Left >");
    EXPECT_EQ(game->state(), &controls);
    EXPECT_EQ(s.get(Settings::leftKey(0)), LEFT);

    game->onKeyDown(RETURN, 0, 0);
    game->onKeyDown('q', 0, 'q');
    EXPECT_EQ(controls.itemText(0), "< Player 1 left: Q >");
    EXPECT_EQ(s.get(Settings::leftKey(0)), 'q');
    EXPECT_EQ(readFileBytes(file).find("player0left=113"), std::string::npos) << "saved on leaving only";
    game->onKeyDown(ESCAPE, 0, 0);        // "Back"
    EXPECT_EQ(game->state(), &game->settingsMenu());
    EXPECT_NE(readFileBytes(file).find("player0left=113\n"), std::string::npos) << readFileBytes(file);
    settle();

    game->gameState().newGame(s.humans(), s.ia());
    game->setState(&game->gameState());
    settle();
    SDLKeyboard& keyboard = SDL::instance().keyboard();
    keyboard.press('q');
    settle();
    keyboard.release('q');
    EXPECT_LT(game->gameState().sceneManager()->player(0).steer(), -0.9f);
    EXPECT_EQ(game->gameState().sceneManager()->player(1).steer(), 0.0f);
}

// SETTINGS, "Accessibility": both choices step with Return and Left, and
// leaving the screen saves them; Escape goes back to SETTINGS.
TEST_F(GameTest, TheAccessibilityScreenSwitchesBothLooksAndSavesThemOnLeaving)
{
    TempDir dir;
    const std::string file = dir.file("orbivex.ini");
    s.save(file);
    s.load(file);
    MenuState& settings = game->settingsMenu();
    settings.select(3);
    game->setState(&settings);
    settle();
    game->onKeyDown(RETURN, 0, 0);
    settle();
    MenuState& accessibility = game->accessibilityMenu();
    ASSERT_EQ(game->state(), &accessibility);
    EXPECT_EQ(accessibility.itemText(0), "< Colours: standard >");
    EXPECT_EQ(accessibility.itemText(1), "Menus: standard");
    EXPECT_EQ(accessibility.itemText(2), "Back");

    game->onKeyDown(RETURN, 0, 0);
    EXPECT_EQ(accessibility.itemText(0), "< Colours: colour-blind safe >");
    game->onKeyDown(DOWN, 0, 0);
    game->onKeyDown(LEFT, 0, 0);
    EXPECT_EQ(accessibility.itemText(1), "< Menus: high contrast >");
    EXPECT_TRUE(s.colourBlindSafe());
    EXPECT_TRUE(s.highContrastMenus());
    EXPECT_EQ(readFileBytes(file).find("colours=1"), std::string::npos) << "saved on leaving only";

    game->onKeyDown(ESCAPE, 0, 0);
    EXPECT_EQ(game->state(), &settings);
    EXPECT_NE(readFileBytes(file).find("[accessibility]\ncolours=1\nmenus=1\n"), std::string::npos)
        << readFileBytes(file);
}

TEST_F(GameTest, TheHudItemSwitchesTheHudAndItsTextAppearsInTheCornersOfEachView)
{
    MenuState& menu = game->gameMenu();
    int hud = 0;
    while (hud < menu.count() && menu.itemText(hud).rfind("HUD", 0) != 0)
        ++hud;
    ASSERT_LT(hud, menu.count());
    EXPECT_EQ(menu.itemText(hud), "HUD: off");
    EXPECT_EQ(menu.itemText(hud + 1), "Network");
    game->onMenuAction(menu.item(hud).action(), RIGHT);
    EXPECT_TRUE(s.hud());
    EXPECT_EQ(menu.itemText(hud), "HUD: on");

    s.set(Setting::HUD, 0);
    playRound();
    game->draw(time);
    const auto off = windowPixels();
    s.set(Setting::HUD, 1);
    game->draw(time);
    const auto on = windowPixels();
    s.set(Setting::HUD, 0);
    game->draw(time);
    ASSERT_EQ(changedPixels(off, windowPixels(), box2(0, 0, 640, 480)), 0) << "the same frame drawn twice";

    // Player 1 has the left half, player 0 the right one: the score at the
    // top left of each, the keys at the bottom left.
    for (int left : {0, 320}) {
        EXPECT_GT(changedPixels(off, on, box2(left + 20, 400, left + 160, 460)), 100) << "score, view at " << left;
        EXPECT_GT(changedPixels(off, on, box2(left + 20, 20, left + 200, 80)), 100) << "keys, view at " << left;
    }
    // The middle, where "You win" goes, stays clear.
    EXPECT_EQ(changedPixels(off, on, box2(120, 200, 200, 280)), 0);
}

TEST_F(GameTest, HudLinesShowTheScoreTheKeysAtFirstAndTheWayOnOnceDecided)
{
    const std::string keys = "Keys: A / D";
    struct Case {
        int wins;
        double time;
        bool decided;
        const char* score;
        std::string hint;
    };
    const Case cases[] = {
        {0, 0.0, false, "Wins: 0", keys},
        {3, 2.9, false, "Wins: 3", keys},
        {3, 3.0, false, "Wins: 3", ""},
        {12, 1.0, true, "Wins: 12", "Return: next round"},
        {1, 40.0, true, "Wins: 1", "Return: next round"},
    };
    for (const Case& c : cases) {
        const Hud::Lines lines = Hud::lines(s, 1, c.wins, c.time, c.decided);
        EXPECT_EQ(lines.score, c.score) << c.time;
        EXPECT_EQ(lines.hint, c.hint) << c.time;
    }
    // Named as the CONTROLS screen names them.
    EXPECT_EQ(Hud::lines(s, 3, 0, 0.0, false).hint, "Keys: Keypad 4 / Keypad 6");
    s.set(Settings::rightKey(0), 999);
    EXPECT_EQ(Hud::lines(s, 0, 0, 0.0, false).hint, "Keys: Left / ?");
}

TEST_F(GameTest, F3ShowsTheFrameCounterOverTheFinishedFrame)
{
    for (bool postProcessing : {true, false}) {
        s.set(Setting::POST_PROCESSING, postProcessing);
        playRound();
        game->setFrameRate(57.0f);
        game->draw(time);
        const auto before = windowPixels();
        const box2 topRight(520, 440, 640, 480);

        game->onKeyDown(F3, 0, 0);
        EXPECT_TRUE(game->showsFrameRate());
        EXPECT_EQ(game->state(), &game->gameState()) << "F3 is no key of the round";
        game->draw(time);
        const auto shown = windowPixels();
        EXPECT_GT(changedPixels(before, shown, topRight), 50) << postProcessing;
        EXPECT_EQ(changedPixels(before, shown, box2(0, 0, 640, 420)), 0) << postProcessing;

        game->setFrameRate(31.0f); // a new figure reads differently
        game->draw(time);
        EXPECT_GT(changedPixels(shown, windowPixels(), topRight), 10) << postProcessing;

        game->onKeyDown(F3, 0, 0);
        EXPECT_FALSE(game->showsFrameRate());
        game->draw(time);
        EXPECT_EQ(changedPixels(before, windowPixels(), box2(0, 0, 640, 480)), 0) << postProcessing;
    }
    s.set(Setting::POST_PROCESSING, 1);
}

} // namespace

// Quitting, a round of one's own, or joining elsewhere while in a network
// game asks first: Escape (or N) stays in the game, Return leaves and does
// what was asked; a click answers nothing.
TEST_F(GameTest, LeavingANetworkGameAsksFirst)
{
    std::string error;
    ASSERT_TRUE(game->hostNetworkGame(27991, false, error)) << error;
    game->onKeyDown(RETURN, 0, 0);
    settle();
    ASSERT_EQ(game->state(), &game->mainMenu());

    game->onKeyDown(ESCAPE, 0, 0); // main: "Quit"
    EXPECT_TRUE(game->leaveQuestion().asking());
    game->onMouseDown(1);
    EXPECT_FALSE(settle());
    game->onKeyDown('x', 0, 'x'); // not an answer: still asking
    EXPECT_TRUE(game->leaveQuestion().asking());
    game->onKeyDown(ESCAPE, 0, 0); // stay
    EXPECT_FALSE(game->leaveQuestion().asking());
    EXPECT_FALSE(settle());
    ASSERT_NE(game->networkPlay(), nullptr);
    EXPECT_TRUE(game->networkPlay()->hosting());

    game->onKeyDown(RETURN, 0, 0); // "Play"
    settle();
    game->onKeyDown(RETURN, 0, 0); // "Start": a round of one's own
    EXPECT_TRUE(game->leaveQuestion().asking());
    settle();
    EXPECT_EQ(game->state(), &game->gameMenu());
    game->onKeyDown('n', 0, 'n');
    EXPECT_NE(game->networkPlay(), nullptr);

    game->onKeyDown(RETURN, 0, 0);
    game->onKeyDown(RETURN, 0, 0); // yes: the game is left and the round starts
    EXPECT_EQ(game->networkPlay(), nullptr);
    settle();
    EXPECT_EQ(game->state(), &game->gameState());

    // Outside a network game nothing is asked.
    game->onKeyDown(ESCAPE, 0, 0);
    settle();
    game->onKeyDown(ESCAPE, 0, 0);
    settle();
    game->onKeyDown(ESCAPE, 0, 0); // main: "Quit"
    EXPECT_FALSE(game->leaveQuestion().asking());
    EXPECT_TRUE(settle());
}
