// Replays through the real game: rounds played with held keys are kept in
// replays/ beside orbivex.ini, each one checks out with --verify, a damaged
// one is refused with a reason and exit status 1, and --replay shows one in
// the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/gamedriver.h"
#include "support/heldkey.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> replayFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".orbivex-replay")
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(Replays, RoundsPlayedWithKeysAreKeptAndReplayAsTheyWerePlayed)
{
    GameDriver game;
    game.writeSettings(std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[game]\nhumans=2\n");
    ASSERT_TRUE(game.start()) << game.errors();
    game.key("space");  // splash -> main
    game.key("Return"); // "Play"
    game.key("Return"); // "Start"
    {
        const HeldKey left("Left");
        game.key("d", 1.5); // player 2 taps right while player 1 turns
    }
    {
        const HeldKey right("a");
        pause(1.0);
    }
    game.key("Return", 1.0); // a new round: the first one is kept
    {
        const HeldKey right("Right");
        pause(1.0);
    }
    game.key("Escape");
    game.key("Escape");
    game.key("Escape", 0.0); // "Quit": the second round is kept on the way out
    ASSERT_EQ(game.waitForExit(), 0) << game.errors();

    const std::vector<std::string> files = replayFiles(game.file("replays"));
    ASSERT_EQ(files.size(), 2u) << game.log();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_LT(fs::file_size(file), 2000u); // seconds of play in a few hundred bytes
        std::string output;
        EXPECT_EQ(game.runToEnd({"--replay", file, "--verify"}, output), 0) << output;
        EXPECT_NE(output.find("matches"), std::string::npos) << output;
    }
    // Checking a replay writes no log.
    EXPECT_FALSE(fs::exists(game.file("log.htm")));

    // A damaged copy, and a file that is not a replay at all.
    std::string bytes = readFileBytes(files[0]);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x04);
    const std::string damaged = game.folder() + "/damaged.orbivex-replay";
    writeFileBytes(damaged, bytes);
    struct Refused {
        std::string file;
        const char* says;
    };
    const Refused refused[] = {{damaged, "damaged"},
                               {game.file("orbivex.ini"), "not an Orbivex replay"},
                               {game.folder() + "/nowhere.orbivex-replay", "cannot be read"}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.file);
        std::string output;
        EXPECT_EQ(game.runToEnd({"--replay", r.file, "--verify"}, output), 1) << output;
        EXPECT_NE(output.find(r.file), std::string::npos) << output;
        EXPECT_NE(output.find(r.says), std::string::npos) << output;
    }
    std::string output;
    EXPECT_EQ(game.runToEnd({"--replay"}, output), 2) << output;
    EXPECT_NE(output.find("usage"), std::string::npos) << output;

    // Watching one: the round's screen at once, no splash; Escape opens the
    // GAME menu and the game quits as usual.
    game.setArguments({"--replay", files[0]});
    ASSERT_TRUE(game.start()) << game.errors();
    pause(1.0);
    EXPECT_NE(game.log().find("watchReplay"), std::string::npos);
    game.key("Escape");
    game.key("Escape");
    game.key("Escape", 0.0);
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    // Watching keeps no new round.
    EXPECT_EQ(replayFiles(game.file("replays")).size(), 2u);
}
