// A display that is not there yet when the game starts (a desktop still
// starting up): the game tries again for about a second before it gives up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sdl/sdl.h"
#include "support/gamedriver.h"

namespace {

// A display number nobody serves, and an Xvfb for it started on request.
class LateDisplay {
public:
    // Takes the first number with neither a lock file nor a socket, as either one marks a display
    // as taken.
    LateDisplay()
    {
        for (number_ = 170; number_ < 400; ++number_)
            if (!std::filesystem::exists("/tmp/.X" + std::to_string(number_) + "-lock") &&
                !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number_)))
                break;
    }
    // pid_ stays -1 until start(), and kill() with -1 would signal every process it may reach,
    // hence the check. Waiting after the signal reaps the server, so it is not left as a zombie.
    ~LateDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    // A copy would hold the same pid and stop the server a second time.
    LateDisplay(const LateDisplay&) = delete;
    LateDisplay& operator=(const LateDisplay&) = delete;

    std::string name() const { return ":" + std::to_string(number_); }
    void start()
    {
        pid_ = fork();
        if (pid_ == 0) {
            const std::string display = name();
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only if Xvfb could not be run; _exit() keeps the child from running the test
            // program's exit handlers and flushing its copied buffers.
            _exit(127);
        }
    }

private:
    int number_ = 0;
    pid_t pid_ = -1;
};

int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The time limit adds up the pauses only, so reading the log makes the real wait somewhat longer.
bool waitForLog(GameDriver& game, const std::string& part, double seconds)
{
    for (double waited = 0.0; waited < seconds; waited += 0.02) {
        if (game.log().find(part) != std::string::npos)
            return true;
        pause(0.02);
    }
    return false;
}

// A game started on the display that is not there yet.
class Display : public ::testing::Test {
protected:
    // Leaves the display down, so that each test decides whether it ever comes up.
    void SetUp() override
    {
        game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
        game.setEnvironment("DISPLAY", display.name().c_str());
        game.launch();
    }

    // Declared before game, so it is destroyed after it and the server outlives the driver.
    LateDisplay display;
    GameDriver game;
};

TEST_F(Display, AnXServerThatComesUpAMomentLaterIsWaitedFor)
{
    // The server starts once the game has seen it missing.
    ASSERT_TRUE(waitForLog(game, "(try 1 of", 30.0)) << game.log() << game.errors();
    display.start();
    ASSERT_TRUE(waitForLog(game, "&rarr; SDLApp.run()", 30.0)) << game.log() << game.errors();
    EXPECT_TRUE(game.running());
    const std::string log = game.log();
    const std::string firstTry =
        "Unable to initialize SDL subsystem video (try 1 of " + std::to_string(DISPLAY_TRIES) + "): ";
    const size_t warning = log.find(firstTry);
    ASSERT_NE(warning, std::string::npos) << log;
    // rfind() gives the nearest marker before the message; with none it gives npos, the largest
    // size_t, and the check fails.
    EXPECT_LT(log.rfind("class=\"WTF\"", warning), warning);
    EXPECT_NE(log[warning + firstTry.size()], '<') << "SDL's reason follows";
    EXPECT_EQ(countOf(log, "class=\"EPICFAIL\""), 0);
}

TEST_F(Display, NoDisplayAtAllEndsAsBeforeAfterEveryTryIsLogged)
{
    EXPECT_EQ(game.waitForExit(), 1);
    const std::string log = game.log();
    for (int attempt = 1; attempt <= DISPLAY_TRIES; ++attempt)
        EXPECT_NE(log.find("(try " + std::to_string(attempt) + " of " + std::to_string(DISPLAY_TRIES) + ")"),
                  std::string::npos)
            << attempt;
    EXPECT_EQ(countOf(log, "class=\"WTF\""), DISPLAY_TRIES);
    EXPECT_NE(game.errors().find("Unable to initialize SDL subsystem."), std::string::npos) << game.errors();
    // The search begins at the EPICFAIL marker, so the same text earlier in the log does not
    // count; without a marker it begins at npos and finds nothing.
    EXPECT_NE(log.find("Unable to initialize SDL subsystem.", log.find("class=\"EPICFAIL\"")), std::string::npos);
}

} // namespace
