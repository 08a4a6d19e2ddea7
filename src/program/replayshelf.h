// The replays folder beside orbivex.ini: every round played is written there
// as a small file named by the time it ended, and only the newest KEEP stay.
// A round that cannot be written is logged and lost; the game goes on.
#pragma once

#include <string>
#include <vector>

#include "screens/gamestate.h"

class ReplayShelf : public ReplaySink {
public:
    static constexpr int KEEP = 20;

    // folder: created at the first round kept; empty keeps nothing.
    explicit ReplayShelf(std::string folder) : folder_(std::move(folder)) {}

    void keep(const Replay& replay) override;
    // The replay files in the folder, oldest first.
    std::vector<std::string> files() const;
    const std::string& folder() const { return folder_; }

private:
    std::string newFileName() const;

    std::string folder_;
};

// Reads and checks a replay file; false with a sentence naming the file and
// what is wrong with it.
bool loadReplay(const std::string& path, Replay& replay, std::string& error);
