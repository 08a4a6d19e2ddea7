/*
 * Checks how readTextFile turns the bytes of a file into lines, and what it gives when it cannot.
 * The tests write exact bytes into a temporary folder and compare the lines read back, or hold a
 * LogCapture during a refused read and look for the WTF entry that names the path.
 */
#include "misc/textfile.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(ReadTextFile, SplitsAtEveryKindOfLineEnd)
{
    const SplitCase cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\n\rb\nc", {"a", "", "b", "c"}},
        {"last line without end", "a\nlast", {"a", "last"}},
        {"empty lines kept", "\n\n", {"", ""}},
        {"empty file", "", {}},
        {"NUL bytes stay in the line", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    TempDir dir;
    for (const SplitCase& c : cases) {
        writeFileBytes(dir.file("f.txt"), c.bytes);
        EXPECT_EQ(c.lines, readTextFile(dir.file("f.txt"))) << c.name;
    }
}

TEST(ReadTextFile, CrLfSplitAcrossReadBuffersIsOneLineEnd)
{
    // The reader works in chunks: put the CR at the end of the first one.
    TempDir dir;
    // 8191 letters and the CR make 8192 bytes, so the LF opens the next chunk. A reader that
    // forgot the CR there would give an empty line between the two.
    const std::string first(8191, 'x');
    writeFileBytes(dir.file("f.txt"), first + "\r\nnext");
    EXPECT_EQ((Lines{first, "next"}), readTextFile(dir.file("f.txt")));
}

TEST(ReadTextFile, MissingOrUnreadableFileLogsWtfAndGivesNoLines)
{
    TempDir dir;
    LogCapture log;
    EXPECT_TRUE(readTextFile(dir.file("absent.ini")).empty());
    EXPECT_EQ(1, log.count(Logger::WTF, "absent.ini"));
    // A folder opens but cannot be read.
    EXPECT_TRUE(readTextFile(dir.path()).empty());
    EXPECT_EQ(2u, log.at(Logger::WTF).size());
    EXPECT_EQ(1, log.count(Logger::WTF, "Cannot read " + dir.path()));
}

TEST(ReadTextFile, FileOverTheLimitIsRefusedWhole)
{
    TempDir dir;
    // 100 + 1 + 100 bytes make 201: a limit of 200 is one short and gives nothing, while a limit
    // equal to the size lets both lines through.
    writeFileBytes(dir.file("big.ini"), std::string(100, 'a') + "\n" + std::string(100, 'b'));
    LogCapture log;
    EXPECT_TRUE(readTextFile(dir.file("big.ini"), 200).empty());
    EXPECT_EQ(1, log.count(Logger::WTF, "big.ini"));
    EXPECT_EQ(2u, readTextFile(dir.file("big.ini"), 201).size());
}

} // namespace
