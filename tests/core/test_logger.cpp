/*
 * Checks FileLogger's HTML output byte for byte, along with its depth counting and its behaviour
 * when the file cannot be opened or written. The fixture holds a logger on a temporary file; most
 * of its tests log a few messages, close the logger and compare the whole file with a text built
 * by line(). LogStep is tested through the same logger, since its opening and closing lines move
 * the shared depth. The last tests provoke write failures and read what the logger reports on
 * standard output.
 */
#include "core/logger.h"
#include "core/logstep.h"

#include "support/referencefiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <sys/resource.h>

namespace {

// Written when the logger is destroyed, so it is missing from a file read while the logger is
// still open.
const char* const FOOTER = "</body>\n</html>\n";

// The level name serves as both the style class and the bracketed label. The margin is 30 points
// for each level of depth.
std::string line(const std::string& cls, int margin, const std::string& text)
{
    return "<div class=\"" + cls + "\" style=\"margin-left: " + std::to_string(margin) + "pt;\" ><b>[" + cls +
           "]</b> " + text + "</div>\n";
}

class LoggerTest : public ::testing::Test {
protected:
    // The order of the members matters: the name needs the folder and the logger needs the name.
    // On destruction the logger closes its file before the folder object ends.
    TempDir dir;
    std::string fileName = dir.file("log.htm");
    std::unique_ptr<FileLogger> logger = std::make_unique<FileLogger>(fileName);

    // Everything written, the closing lines included.
    std::string closedText()
    {
        // Destroys the logger to get the closing lines, so no test may log after this call.
        logger.reset();
        return readFileBytes(fileName);
    }
};

TEST_F(LoggerTest, WritesHeaderMarkersAndIndentationByteForByte)
{
    // A leading '>' prints at the current depth and then goes one deeper; '<' steps back first and
    // then prints, so both ends of a step share a margin. '*' leaves the depth alone.
    logger->log(Logger::INFO, ">SDLApp.run()");
    logger->log(Logger::INFO, "*entering loop");
    // The percent sign, the tags and the entity must arrive unchanged: a message is neither a
    // format string nor escaped.
    logger->log(Logger::CRAP, "plain 100% <b>&amp;</b>");
    logger->log(Logger::INFO, "<SDLApp.run()");
    logger->log(Logger::WTF, "after");
    logger->log("default level");
    EXPECT_EQ(std::string(EXPECTED_LOG_HEADER) + line("INFO", 0, "&rarr; SDLApp.run()") +
                  line("INFO", 30, "&diams; entering loop") + line("CRAP", 30, "plain 100% <b>&amp;</b>") +
                  line("INFO", 0, "&larr; SDLApp.run()") + line("WTF", 0, "after") +
                  line("CRAP", 0, "default level") + FOOTER,
              closedText());
}

// A step closes where its scope ends: at the closing brace, and on the way
// out of an exception, after which the next line is back at the outer depth.
TEST_F(LoggerTest, AStepClosesAtTheEndOfItsScopeAlsoWhenAnExceptionLeavesIt)
{
    {
        LogStep step("Game.this()", *logger);
        logger->log(Logger::INFO, "*inside");
    }
    try {
        // With two names the step opens under the first and closes under the second.
        LogStep outer("Textures.this()", "Texture.this()", *logger);
        LogStep inner("Loading texture a.png", *logger);
        // Unwinding destroys inner before outer, so both closing lines are written before the
        // handler logs "caught" at depth 0.
        throw std::runtime_error("a.png is missing");
    } catch (const std::runtime_error&) {
        logger->log(Logger::WTF, "caught");
    }
    EXPECT_EQ(std::string(EXPECTED_LOG_HEADER) + line("INFO", 0, "&rarr; Game.this()") +
                  line("INFO", 30, "&diams; inside") + line("INFO", 0, "&larr; Game.this()") +
                  line("INFO", 0, "&rarr; Textures.this()") + line("INFO", 30, "&rarr; Loading texture a.png") +
                  line("INFO", 30, "&larr; Loading texture a.png") + line("INFO", 0, "&larr; Texture.this()") +
                  line("WTF", 0, "caught") + FOOTER,
              closedText());
}

TEST_F(LoggerTest, EachLineIsOnDiskBeforeTheNextCall)
{
    logger->log(Logger::INFO, "first");
    // Reads the file while the logger is still open, hence no closing lines in the expected text.
    EXPECT_EQ(std::string(EXPECTED_LOG_HEADER) + line("INFO", 0, "first"), readFileBytes(fileName));
}

TEST_F(LoggerTest, LevelsOutsideTheTableAreEpicFail)
{
    logger->log(7, "seven");
    logger->log(-1, "minus one");
    logger->log(Logger::EPICFAIL, "three");
    EXPECT_EQ(std::string(EXPECTED_LOG_HEADER) + line("EPICFAIL", 0, "seven") + line("EPICFAIL", 0, "minus one") +
                  line("EPICFAIL", 0, "three") + FOOTER,
              closedText());
}

TEST_F(LoggerTest, EmptyMessageWritesNothingAndKeepsDepth)
{
    logger->log(Logger::INFO, ">open");
    logger->log(Logger::INFO, "");
    EXPECT_EQ(1, logger->indent());
    EXPECT_EQ(std::string(EXPECTED_LOG_HEADER) + line("INFO", 0, "&rarr; open") + FOOTER, closedText());
}

TEST_F(LoggerTest, DepthStaysWithinZeroAndThirtyTwo)
{
    logger->log(Logger::INFO, "<close at depth 0");
    EXPECT_EQ(0, logger->indent());
    // Forty steps overshoot the limit of 32 on purpose.
    for (int i = 0; i < 40; ++i)
        logger->log(Logger::INFO, ">deeper");
    EXPECT_EQ(FileLogger::MAX_INDENT, logger->indent());
    // Printed at 32 * 30 = 960 points, with the depth staying at 32. The next line steps back to
    // 31 and so to 930; a depth of 33 would have shown as 990pt.
    logger->log(Logger::INFO, ">still");
    logger->log(Logger::INFO, "<back");
    const std::string text = closedText();
    EXPECT_NE(std::string::npos, text.find(line("INFO", 0, "&larr; close at depth 0")));
    EXPECT_NE(std::string::npos, text.find(line("INFO", 960, "&rarr; still")));
    EXPECT_NE(std::string::npos, text.find(line("INFO", 930, "&larr; back")));
    EXPECT_EQ(std::string::npos, text.find("990pt"));
}

TEST(LoggerWithoutFile, KeepsIndentationAndNeverThrows)
{
    TempDir dir;
    FileLogger logger(dir.file("missing/folder/log.htm"));
    EXPECT_FALSE(logger.hasFile());
    EXPECT_NO_THROW(logger.log(Logger::INFO, ">open"));
    EXPECT_NO_THROW(logger.log(Logger::INFO, ">open again"));
    // The depth is counted even though no line can be written.
    EXPECT_EQ(2, logger.indent());
}

} // namespace

namespace {

// Everything the logger reports on standard output while f runs.
template <class F>
std::string standardOutputOf(F f)
{
    ::testing::internal::CaptureStdout();
    // f must not let an exception out, or the capture would stay switched on.
    f();
    return ::testing::internal::GetCapturedStdout();
}

TEST(LoggerOnAFullDisk, AHeaderThatCannotBeWrittenLeavesALoggerWithoutFile)
{
    if (!std::ifstream("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // Opening succeeds; the first flush fails with "no space left".
    std::unique_ptr<FileLogger> logger;
    const std::string opening = standardOutputOf([&] { logger = std::make_unique<FileLogger>("/dev/full"); });
    EXPECT_NE(std::string::npos, opening.find("cannot write the log header")) << opening;
    EXPECT_FALSE(logger->hasFile());
    // The failed header made the logger give up its file, so later messages attempt no write and
    // report nothing.
    const std::string later = standardOutputOf([&] {
        EXPECT_NO_THROW(logger->log(Logger::INFO, ">open"));
        EXPECT_NO_THROW(logger->log(Logger::WTF, "a warning"));
    });
    EXPECT_EQ("", later) << "without a file there is nothing left to fail";
    EXPECT_EQ(1, logger->indent());
}

TEST(LoggerOnAFullDisk, AMessageThatCannotBeWrittenIsReportedAndSwallowed)
{
    // The file may hold the header and not much more.
    rlimit saved = {};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error that the logger can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Leaves room for the header and 16 bytes more, so opening succeeds and the message of over
    // 200 characters does not fit. Only the soft limit is lowered, so it can be raised again
    // afterwards.
    small.rlim_cur = std::strlen(EXPECTED_LOG_HEADER) + 16;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));

    TempDir dir;
    std::string output;
    {
        // The logger is also destroyed under the limit, so closing the file has to cope with a
        // full one.
        FileLogger logger(dir.file("log.htm"));
        output = standardOutputOf([&] {
            EXPECT_NO_THROW(logger.log(Logger::INFO, ">" + std::string(200, 'x')));
            EXPECT_NO_THROW(logger.log(Logger::WTF, "a warning"));
        });
        // Unlike a failed header, a failed message does not make the logger drop its file.
        EXPECT_TRUE(logger.hasFile());
        EXPECT_EQ(1, logger.indent());
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so no write can meet the small limit with the default handler in
    // place.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(std::string::npos, output.find("cannot write to the log file")) << output;
}

} // namespace
