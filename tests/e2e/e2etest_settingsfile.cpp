// What the player set is never lost and every failure is told: settings
// changed in the menus survive the X display going away and SIGHUP, a save
// that fails says so in the notice, and a second copy of the game leaves
// the first one's files alone.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/gamedriver.h"
#include "support/menuscreens.h"

namespace {

// From the splash to the SOUND screen, the effects' volume selected.
void openSoundScreen(GameDriver& game)
{
    game.key("space");
    game.key("Down", 0.2); // "Settings"
    game.key("Return");    // SETTINGS
    game.key("Down", 0.2); // "Sound"
    game.key("Return");    // SOUND, "Vol. FX" selected
}

TEST(SettingsKept, XLossAndSighupKeepWhatTheMenusChanged)
{
    struct Case {
        const char* name;
        void (*end)(GameDriver&);
        int status;
    };
    const Case cases[] = {
        {"SIGHUP", [](GameDriver& g) { ::kill(g.pid(), SIGHUP); }, 0},
        {"X connection lost", [](GameDriver& g) { g.x().killClient(g.window()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game;
        game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
        ASSERT_TRUE(game.start()) << game.errors();
        openSoundScreen(game);
        game.key("Left", 0.2); // 7 -> 6, and the screen not left: nothing saved yet
        game.key("Left", 0.2);
        ASSERT_EQ(iniValue(game.read("orbivex.ini"), "soundfx"), 7);
        c.end(game);
        EXPECT_EQ(game.waitForExit(20.0), c.status) << game.errors();
        EXPECT_EQ(iniValue(game.read("orbivex.ini"), "soundfx"), 5) << game.read("orbivex.ini");
        EXPECT_EQ(iniValue(game.read("orbivex.ini"), "resolution"), 1);
    }
}

TEST(SettingsKept, LeavingAScreenThatChangedSomethingSavesAtOnce)
{
    GameDriver game;
    game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
    ASSERT_TRUE(game.start()) << game.errors();
    openSoundScreen(game);
    game.key("Right", 0.2);
    game.key("Escape"); // SOUND -> SETTINGS
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "soundfx"), 8);
    game.kill(); // no way out: what was saved stays
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "soundfx"), 8);
}

// The disk refuses the save of "Apply": the notice says the settings were
// not saved and why, instead of asking for a restart.
TEST(SettingsKept, ASaveThatFailsIsToldInTheNotice)
{
    GameDriver game;
    game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
    ASSERT_TRUE(game.start()) << game.errors();
    // A folder that is not empty cannot be renamed over.
    std::filesystem::remove(game.file("orbivex.ini"));
    std::filesystem::create_directories(game.file("orbivex.ini/inside"));
    game.key("space");
    game.key("Down", 0.2);
    game.key("Return");      // SETTINGS
    game.key("Return");      // GRAPHICS, the resolution selected
    game.key("Right", 0.2);  // 640 x 480 -> 800 x 600
    game.key("Escape", 0.0); // "Apply"
    const unsigned long notice = game.awaitRestartNotice();
    ASSERT_NE(notice, 0u) << "no notice";
    const std::string log = game.log();
    EXPECT_NE(log.find("Your settings could not be saved: Cannot replace"), std::string::npos);
    EXPECT_EQ(log.find("Restart the app for enjoying your new settings."), std::string::npos);
    EXPECT_NE(game.errors().find("settings not saved: Cannot replace"), std::string::npos) << game.errors();
    // The longer text widens the box beyond the restart notice's.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(game.x().geometry(notice, x, y, width, height));
    EXPECT_GT(width, 360);
    game.x().focus(notice);
    game.x().key("Return");
    EXPECT_EQ(game.waitForExit(10.0), 0);
}

TEST(SettingsKept, ASecondCopySaysTheGameRunsAndTouchesNothing)
{
    GameDriver first;
    first.writeSettings(std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[sound]\nmusic=4\n");
    ASSERT_TRUE(first.start()) << first.errors();
    const std::string iniBefore = first.read("orbivex.ini");
    // The log's closing tags move down as lines are added.
    std::string logBefore = first.log();
    logBefore = logBefore.substr(0, logBefore.rfind("</body>"));

    // The same executable beside the same files; the driver's own
    // bookkeeping (it clears a log before a start) goes elsewhere.
    TempDir elsewhere;
    GameDriver second(first.folder() + "/orbivex", elsewhere.path());
    second.launch();
    const unsigned long notice = second.awaitRestartNotice();
    ASSERT_NE(notice, 0u) << "no notice";
    second.x().focus(notice);
    second.x().key("Return");
    EXPECT_EQ(second.waitForExit(10.0), 1);
    EXPECT_NE(second.errors().find("Orbivex is already running"), std::string::npos) << second.errors();
    EXPECT_EQ(first.read("orbivex.ini"), iniBefore);
    EXPECT_EQ(first.log().compare(0, logBefore.size(), logBefore), 0) << "the first copy's log kept";
    EXPECT_TRUE(first.running());
    first.key("space");
    first.key("Escape", 0.0);
    EXPECT_EQ(first.waitForExit(), 0);
}

} // namespace
