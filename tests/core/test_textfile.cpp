/*
 * Checks readTextFile() on real paths in a temporary folder, comparing the lines it returns with
 * the expected ones. The first two tests cover where one line ends and the next begins, the last
 * two a read that fails or meets its byte limit. Those two also check the outcome stored through
 * the pointer and the log entries, so the LogCapture is set up before the first read.
 */
#include "core/textfile.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(ReadTextFile, SplitsAtEveryKindOfLineEnd)
{
    // The NUL case passes its lengths, since a string built from the bare literal would stop at
    // the NUL.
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
    // 8191 letters and the CR fill 8192 bytes, so the LF is the first byte after them; counted as
    // a line end of its own, it would add an empty line.
    const std::string first(8191, 'x');
    writeFileBytes(dir.file("f.txt"), first + "\r\nnext");
    EXPECT_EQ((Lines{first, "next"}), readTextFile(dir.file("f.txt")));
}

TEST(ReadTextFile, MissingOrUnreadableFileLogsWtfAndGivesNoLines)
{
    TempDir dir;
    LogCapture log;
    TextRead outcome = TextRead::WHOLE;
    EXPECT_TRUE(readTextFile(dir.file("absent.ini"), 100, &outcome).empty());
    EXPECT_EQ(TextRead::NOT_OPENED, outcome);
    EXPECT_EQ(1, log.count(Logger::WTF, "absent.ini"));
    // A folder opens but cannot be read.
    EXPECT_TRUE(readTextFile(dir.path(), 100, &outcome).empty());
    EXPECT_EQ(TextRead::CUT_SHORT, outcome);
    EXPECT_EQ(2u, log.at(Logger::WTF).size());
    EXPECT_EQ(1, log.count(Logger::WTF, "Cannot read " + dir.path()));
}

TEST(ReadTextFile, FileOverTheLimitGivesTheLinesThatEndWithinIt)
{
    TempDir dir;
    const std::string a(100, 'a');
    const std::string b(100, 'b');
    // 201 bytes: a limit of 200 cuts the last letter of b, 100 stops just before the LF that would
    // complete a, and 201 takes in everything.
    writeFileBytes(dir.file("big.ini"), a + "\n" + b);
    LogCapture log;
    TextRead outcome = TextRead::WHOLE;
    EXPECT_EQ(Lines{a}, readTextFile(dir.file("big.ini"), 200, &outcome));
    EXPECT_EQ(TextRead::CUT_SHORT, outcome);
    EXPECT_EQ(1, log.count(Logger::WTF, "big.ini"));
    EXPECT_TRUE(readTextFile(dir.file("big.ini"), 100).empty()) << "a cut line is dropped";
    EXPECT_EQ((Lines{a, b}), readTextFile(dir.file("big.ini"), 201, &outcome));
    EXPECT_EQ(TextRead::WHOLE, outcome);

    // Far past one read buffer, the limit still holds to the byte.
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += "line" + std::to_string(i) + "\n";
    writeFileBytes(dir.file("many.ini"), many);
    const Lines cut = readTextFile(dir.file("many.ini"), 20000, &outcome);
    EXPECT_EQ(TextRead::CUT_SHORT, outcome);
    ASSERT_FALSE(cut.empty());
    const std::string within = many.substr(0, 20000);
    const size_t complete = static_cast<size_t>(std::count(within.begin(), within.end(), '\n'));
    ASSERT_EQ(complete, cut.size());
    EXPECT_EQ("line" + std::to_string(complete - 1), cut.back());
}

} // namespace
