// What the command line asks of a run. Without arguments the game is
// played; the options:
//   --replay FILE            watch a recorded round in the window
//   --replay FILE --verify   replay it without a window at full speed and
//                            check that it ends as recorded
//   --host [PORT]            host a network game; the first round starts
//                            once another machine has joined and 3 s passed
//   --join ADDRESS[:PORT]    join the network game at that address
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    enum Mode { PLAY, WATCH_REPLAY, VERIFY_REPLAY, HOST, JOIN };

    Mode mode = PLAY;
    std::string replayFile;
    int port = 0;        // --host's port; 0: the one of the settings
    std::string address; // --join's
    // Set when the arguments make no sense: the sentence to show, with usage.
    std::string error;
};

// args: the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The usage text, one option a line.
const char* commandLineUsage();
