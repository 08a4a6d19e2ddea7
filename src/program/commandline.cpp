#include "program/commandline.h"

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    bool verify = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--replay") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                line.error = "--replay needs the replay file to play";
                return line;
            }
            if (!line.replayFile.empty()) {
                line.error = "--replay is given twice";
                return line;
            }
            line.replayFile = args[++i];
        } else if (arg == "--verify") {
            verify = true;
        } else {
            line.error = "unknown argument \"" + arg + "\"";
            return line;
        }
    }
    if (verify && line.replayFile.empty()) {
        line.error = "--verify needs --replay FILE";
        return line;
    }
    if (!line.replayFile.empty())
        line.mode = verify ? CommandLine::VERIFY_REPLAY : CommandLine::WATCH_REPLAY;
    return line;
}

const char* commandLineUsage()
{
    return "usage: orbivex                          play\n"
           "       orbivex --replay FILE            watch a recorded round\n"
           "       orbivex --replay FILE --verify   check that a recorded round replays as it was played\n";
}
