// The command line: what each set of arguments asks for, and the ones that
// make no sense.
#include <gtest/gtest.h>

#include "program/commandline.h"

// Runs a table of argument lists through parseCommandLine, then checks the port and address, which
// the table has no columns for.
TEST(CommandLine, ModesAndMistakes)
{
    struct Case {
        std::vector<std::string> args;
        CommandLine::Mode mode;
        const char* file;
        bool error;
    };
    // The --host rows probe the port from both ends: 0 and 65536 are refused, and 27a shows that
    // digits followed by a letter do not count as 27. The two --verify rows differ only in order
    // and must give the same result.
    const Case cases[] = {
        {{}, CommandLine::PLAY, "", false},
        {{"--replay", "a.orbivex-replay"}, CommandLine::WATCH_REPLAY, "a.orbivex-replay", false},
        {{"--replay", "a", "--verify"}, CommandLine::VERIFY_REPLAY, "a", false},
        {{"--verify", "--replay", "a"}, CommandLine::VERIFY_REPLAY, "a", false},
        {{"--replay"}, CommandLine::PLAY, "", true},
        {{"--replay", ""}, CommandLine::PLAY, "", true},
        {{"--verify"}, CommandLine::PLAY, "", true},
        {{"--replay", "a", "--replay", "b"}, CommandLine::PLAY, "", true},
        {{"--fullscreen"}, CommandLine::PLAY, "", true},
        {{"game.ini"}, CommandLine::PLAY, "", true},
        {{"--host"}, CommandLine::HOST, "", false},
        {{"--host", "27961"}, CommandLine::HOST, "", false},
        {{"--host", "0"}, CommandLine::PLAY, "", true},
        {{"--host", "65536"}, CommandLine::PLAY, "", true},
        {{"--host", "27a"}, CommandLine::PLAY, "", true},
        {{"--join", "box:27961"}, CommandLine::JOIN, "", false},
        {{"--join"}, CommandLine::PLAY, "", true},
        {{"--join", "--host"}, CommandLine::PLAY, "", true},
        {{"--host", "--join", "box"}, CommandLine::PLAY, "", true},
        {{"--host", "--replay", "a"}, CommandLine::PLAY, "", true},
    };
    for (const Case& c : cases) {
        // Brackets keep an empty argument visible in a failure message: --replay with an empty
        // name reads [--replay][].
        std::string joined;
        for (const auto& a : c.args)
            joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(!line.error.empty(), c.error) << line.error;
        // In rows that expect an error, PLAY and the empty file are only fillers and are not
        // compared.
        if (!c.error) {
            EXPECT_EQ(line.mode, c.mode);
            EXPECT_EQ(line.replayFile, c.file);
        }
    }
    // Port 0 stands for "no port given", which stays unambiguous because the table has an explicit
    // 0 refused.
    EXPECT_EQ(parseCommandLine({"--host", "27961"}).port, 27961);
    EXPECT_EQ(parseCommandLine({"--host"}).port, 0);
    EXPECT_EQ(parseCommandLine({"--join", "10.0.0.2"}).address, "10.0.0.2");
}
