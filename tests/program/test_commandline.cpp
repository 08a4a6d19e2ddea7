// The command line: what each set of arguments asks for, and the ones that
// make no sense.
#include <gtest/gtest.h>

#include "program/commandline.h"

TEST(CommandLine, ModesAndMistakes)
{
    struct Case {
        std::vector<std::string> args;
        CommandLine::Mode mode;
        const char* file;
        bool error;
    };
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
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(!line.error.empty(), c.error) << line.error;
        if (!c.error) {
            EXPECT_EQ(line.mode, c.mode);
            EXPECT_EQ(line.replayFile, c.file);
        }
    }
}
