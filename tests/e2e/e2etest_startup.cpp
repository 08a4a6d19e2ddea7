// The real executable from a player's desktop: where it keeps its files, how
// it ends, the restart notice after "Apply", and a missing picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/gamedriver.h"
#include "support/menuscreens.h"
#include "support/referencefiles.h"

namespace {

TEST(Startup, FirstStartWritesDefaultSettingsAndTheLogThenEscapesOut)
{
    GameDriver game;
    ASSERT_FALSE(std::filesystem::exists(game.file("orbivex.ini")));
    ASSERT_TRUE(game.start()) << game.errors();
    EXPECT_EQ(game.read("orbivex.ini"), EXPECTED_DEFAULT_SETTINGS);
    EXPECT_EQ(game.log().substr(0, std::string(EXPECTED_LOG_HEADER).size()), EXPECTED_LOG_HEADER);

    // Escape leaves the splash, and on the main screen it means "Quit".
    game.key("Escape");
    EXPECT_TRUE(game.running());
    game.key("Escape", 0.0);
    EXPECT_EQ(game.waitForExit(), 0);
    const std::string log = game.log();
    EXPECT_NE(log.find("&larr; SDLApp.run()"), std::string::npos);
    EXPECT_NE(log.find("&larr; OrbivexProgram.~this"), std::string::npos);
    EXPECT_NE(log.find("</body>\n</html>\n"), std::string::npos);
}

TEST(Startup, StartedFromAnotherDirectoryItUsesTheFilesBesideTheExecutable)
{
    GameDriver game;
    TempDir elsewhere;
    game.writeSettings(std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[game]\nhumans=3\n");
    ASSERT_TRUE(game.start(elsewhere.path())) << game.errors();
    // Main screen, down to "Quit", activate.
    game.key("space");
    game.key("Down", 0.2);
    game.key("Down", 0.2);
    game.key("Return", 0.0);
    EXPECT_EQ(game.waitForExit(), 0);

    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("orbivex.ini")));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("log.htm")));
    // Read from beside the executable (humans=3 kept) and completed there.
    const std::string ini = game.read("orbivex.ini");
    EXPECT_EQ(iniValue(ini, "humans"), 3);
    EXPECT_EQ(iniValue(ini, "player3right"), 262);
    EXPECT_NE(game.log().find("&larr; SDLApp.run()"), std::string::npos);
}

TEST(Startup, ApplyingANewResolutionEndsTheGameAndShowsTheRestartNotice)
{
    GameDriver game;
    game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
    ASSERT_TRUE(game.start()) << game.errors();
    game.key("space");         // splash -> main
    game.key("Down", 0.2);     // "Settings"
    game.key("Return");        // SETTINGS, "Graphics" selected
    game.key("Return");        // GRAPHICS, the resolution selected
    game.key("Right", 0.2);    // 640 x 480 -> 800 x 600
    game.key("Escape", 0.0);   // the last item, now "Apply"

    // The game's window goes and the notice waits for the player.
    const unsigned long notice = game.awaitRestartNotice();
    ASSERT_NE(notice, 0u) << "no restart notice";
    pause(0.3);
    EXPECT_TRUE(game.running());
    const Screenshot shot = game.x().grab(notice);
    keepScreenshot(shot, "restart-notice");
    // Its text and button: dark pixels on the light dialog.
    EXPECT_GT(shot.count(0.0f, 0.0f, 1.0f, 1.0f, [](int r, int g, int b) { return r + g + b < 150; }), 100);
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "resolution"), 2); // saved before the notice

    game.x().focus(notice);
    game.x().key("Return");
    EXPECT_EQ(game.waitForExit(10.0), 0);
    EXPECT_TRUE(game.x().windowsNamed("Orbivex").empty());
    const std::string ini = game.read("orbivex.ini");
    EXPECT_EQ(iniValue(ini, "resolution"), 2);
    const std::string log = game.log();
    EXPECT_NE(log.find("Restart the app for enjoying your new settings."), std::string::npos);
    EXPECT_LT(log.find("&larr; SDLApp.run()"), log.find("Restart the app for enjoying your new settings."));
}

TEST(Startup, AMissingPictureEndsWithStatusOneAndNamesTheFile)
{
    GameDriver game;
    game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
    std::filesystem::remove(game.file("data/gfx/eye.png"));
    int status = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        game.launch();
        status = game.waitForExitPastNotice();
        if (game.windowOpened())
            break; // a start that reached the pictures
    }
    ASSERT_TRUE(game.windowOpened());
    EXPECT_EQ(status, 1);
    // Started from the desktop's menu there is no terminal: the notice says it.
    EXPECT_TRUE(game.sawNotice());
    EXPECT_NE(game.errors().find("data/gfx/eye.png"), std::string::npos) << game.errors();
    const std::string log = game.log();
    const size_t failure = log.find("class=\"EPICFAIL\"");
    ASSERT_NE(failure, std::string::npos);
    EXPECT_NE(log.find("data/gfx/eye.png", failure), std::string::npos);
    // What was built was taken down on the way out.
    EXPECT_NE(log.find("&larr; SDLApp.~this"), std::string::npos);
}

// Without an X server the game cannot open its window: the message says
// SDL's own reason after the failure.
TEST(Startup, NoDisplayEndsWithStatusOneAndSDLsReason)
{
    GameDriver game;
    const std::string display = std::getenv("DISPLAY");
    // Only the game started next sees it: the driver's own connection is open.
    setenv("DISPLAY", ":4097", 1);
    game.launch();
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(game.waitForExit(), 1);
    const std::string prefix = "Orbivex: Unable to initialize SDL subsystem. ";
    const std::string errors = game.errors();
    ASSERT_EQ(0u, errors.find(prefix)) << errors;
    EXPECT_GT(errors.find('\n'), prefix.size()) << "SDL's reason follows: " << errors;
    EXPECT_NE(game.log().find("Unable to initialize SDL subsystem. "), std::string::npos);
}

} // namespace
