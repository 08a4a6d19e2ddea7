// The game killed (SIGKILL) at random moments while it saves its settings,
// at start-up, at "Apply" and at exit: orbivex.ini is always a complete
// file, the old one or the new one, never something in between.
// ORBIVEX_KILL_STARTS, _APPLIES and _EXITS set how many kills of each kind
// (40, 6, 6 by default), ORBIVEX_KILL_SEED replays the moments of a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "res/settings.h"
#include "support/gamedriver.h"
#include "support/menuscreens.h"

namespace {

// A hand-written file the game has never rewritten: not in its own form
// (sections missing, no blank line at the end), so that any rewrite shows.
const std::string OLD_SETTINGS = std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[game]\nhumans=3";

int envOr(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

class SaveKills : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int seed = envOr("ORBIVEX_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7FFFFFFF));
        random.seed(static_cast<unsigned>(seed));
        std::cout << "kill moments from ORBIVEX_KILL_SEED=" << seed << "\n";
    }

    // A file the game wrote in full: what it holds, saved again by the
    // game's own code, gives the same bytes (a cut file loses keys or its
    // last line end, and its rewrite differs).
    bool writtenInFull(const std::string& text)
    {
        writeFileBytes(scratch.file("check.ini"), text);
        Settings settings;
        settings.load(scratch.file("check.ini"));
        settings.save(scratch.file("again.ini"));
        return readFileBytes(scratch.file("again.ini")) == text;
    }

    // Old as it was, or a complete new file with the values the run could
    // have saved (the resolution before or after "Apply").
    void expectOldOrNew(const std::string& moment, int resolutionAfter)
    {
        const std::string text = game.read("orbivex.ini");
        if (text == OLD_SETTINGS) {
            ++oldKept;
            return;
        }
        ++newWritten;
        EXPECT_TRUE(writtenInFull(text)) << moment << ":\n" << text;
        const int resolution = iniValue(text, "resolution");
        EXPECT_TRUE(resolution == 1 || resolution == resolutionAfter) << moment << ":\n" << text;
        EXPECT_EQ(iniValue(text, "humans"), 3) << moment << ":\n" << text;
    }

    int millisecondsUpTo(int most) { return std::uniform_int_distribution<int>(0, most)(random); }

    std::mt19937 random;
    TempDir scratch;
    GameDriver game;
    int oldKept = 0;
    int newWritten = 0;
};

TEST_F(SaveKills, KilledAnywhereAroundStartApplyAndExitTheSettingsFileIsWhole)
{
    // Start-up: the file is read and written straight back within the first
    // few hundred milliseconds, then the window opens.
    const int startKills = envOr("ORBIVEX_KILL_STARTS", 40);
    for (int i = 0; i < startKills; ++i) {
        game.writeSettings(OLD_SETTINGS);
        game.launch();
        const int delay = millisecondsUpTo(i % 4 == 3 ? 1500 : 250);
        pause(delay / 1000.0);
        game.kill();
        expectOldOrNew("start-up, killed after " + std::to_string(delay) + " ms", 1);
    }

    // "Apply" (640 x 480 -> 800 x 600) saves and ends the game; exit saves
    // again. Killed at a random moment after the key.
    const int applyKills = envOr("ORBIVEX_KILL_APPLIES", 6);
    for (int i = 0; i < applyKills; ++i) {
        game.writeSettings(OLD_SETTINGS);
        ASSERT_TRUE(game.start()) << game.errors();
        game.key("space", 1.0);
        game.key("Down", 0.3);
        game.key("Return", 1.0);
        game.key("Return", 1.0);
        game.key("Right", 0.3);
        const int delay = millisecondsUpTo(i % 2 ? 1500 : 300);
        game.key("Escape", delay / 1000.0);
        game.kill();
        expectOldOrNew("after Apply, killed after " + std::to_string(delay) + " ms", 2);
    }

    // Quit from the main screen: the exit save, then teardown.
    const int exitKills = envOr("ORBIVEX_KILL_EXITS", 6);
    for (int i = 0; i < exitKills; ++i) {
        game.writeSettings(OLD_SETTINGS);
        ASSERT_TRUE(game.start()) << game.errors();
        game.key("Escape", 1.0);
        const int delay = millisecondsUpTo(400);
        game.key("Escape", delay / 1000.0);
        game.kill();
        expectOldOrNew("at exit, killed after " + std::to_string(delay) + " ms", 1);
    }
    std::cout << startKills + applyKills + exitKills << " kills: old file kept " << oldKept << " times, new file "
              << newWritten << " times\n";
}

} // namespace
