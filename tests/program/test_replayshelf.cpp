// The replays folder: each round a file that reads back, the newest twenty
// kept, and files that are not replays refused with their name and reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "program/replayshelf.h"
#include "support/tempdir.h"

namespace {

// The hash is made up from the seed, not the result of playing the ticks, so these replays suit
// tests of storing and loading only.
Replay recordedRound(uint32_t seed)
{
    Replay r;
    r.buildId = "test";
    r.seed = seed;
    r.ticks.assign(100, 0);
    r.finalHash = seed * 3ull;
    return r;
}

} // namespace

TEST(ReplayShelf, KeepsTheNewestTwentyRoundsEachReadableBack)
{
    TempDir dir;
    ReplayShelf shelf(dir.file("replays"));
    // Five rounds more than the shelf holds, so the oldest five have to go.
    for (uint32_t seed = 1; seed <= 25; ++seed)
        shelf.keep(recordedRound(seed));
    const std::vector<std::string> files = shelf.files();
    ASSERT_EQ(files.size(), static_cast<size_t>(ReplayShelf::KEEP));
    // Oldest first: rounds 6 to 25 are left.
    for (size_t i = 0; i < files.size(); ++i) {
        Replay r;
        std::string error;
        ASSERT_TRUE(loadReplay(files[i], r, error)) << error;
        // The 6 is 25 - 20 + 1: files[0] holds seed 6 and files[19] seed 25. It has to change
        // along with the loop's bound or KEEP.
        EXPECT_EQ(r.seed, 6 + i);
    }
    // No temporary file is left behind.
    size_t entries = 0;
    // Counts the folder's own entries, since files() might not list a leftover of another kind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("replays")))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, files.size());
}

TEST(ReplayShelf, AFolderThatCannotBeMadeKeepsNothingAndTheGameGoesOn)
{
    TempDir dir;
    // A plain file already has the folder's name, so the folder cannot be created there.
    writeFileBytes(dir.file("replays"), "a file where the folder should be");
    ReplayShelf shelf(dir.file("replays"));
    shelf.keep(recordedRound(1));
    EXPECT_TRUE(shelf.files().empty());
    // The file in the way must also survive with its contents unchanged.
    EXPECT_EQ(readFileBytes(dir.file("replays")), "a file where the folder should be");
}

TEST(ReplayShelf, LoadingSaysWhichFileIsWrongAndWhy)
{
    TempDir dir;
    writeFileBytes(dir.file("notes.txt"), "not a replay at all");
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {dir.file("missing"), "cannot be read"},
        {dir.file("folder"), "cannot be read"},
        {dir.file("notes.txt"), "not an Orbivex replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Replay r;
        std::string error;
        EXPECT_FALSE(loadReplay(c.path, r, error));
        // rfind from position 0 can match only at the start, so the message has to begin with the
        // path.
        EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
