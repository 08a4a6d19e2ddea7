#include "program/commandline.h"

namespace {

// A port number 1..65535 written in decimal digits only; 0 when it is not one.
int portNumber(const std::string& text)
{
    if (text.empty() || text.size() > 5)
        return 0;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : 0;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    bool verify = false;
    bool network = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--host" || arg == "--join") {
            if (network) {
                line.error = "--host and --join go alone, once";
                return line;
            }
            network = true;
            if (arg == "--host") {
                line.mode = CommandLine::HOST;
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                    line.port = portNumber(args[++i]);
                    if (line.port == 0) {
                        line.error = "--host takes a port number from 1 to 65535, not \"" + args[i] + "\"";
                        return line;
                    }
                }
            } else {
                line.mode = CommandLine::JOIN;
                if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                    line.error = "--join needs the address of the game (host name or IP, optional :port)";
                    return line;
                }
                line.address = args[++i];
            }
        } else if (arg == "--replay") {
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
    if (network && !line.replayFile.empty()) {
        line.error = "a replay is watched alone, not in a network game";
        return line;
    }
    if (network)
        return line;
    if (!line.replayFile.empty())
        line.mode = verify ? CommandLine::VERIFY_REPLAY : CommandLine::WATCH_REPLAY;
    return line;
}

const char* commandLineUsage()
{
    return "usage: orbivex                          play\n"
           "       orbivex --replay FILE            watch a recorded round\n"
           "       orbivex --replay FILE --verify   check that a recorded round replays as it was played\n"
           "       orbivex --host [PORT]            host a network game (UDP, 27960 unless set)\n"
           "       orbivex --join ADDRESS[:PORT]    join a network game\n";
}
