// A short sound effect loaded whole from a WAV file, with one playback slot:
// playing it while it plays starts it again.
#pragma once

#include "audio/system.h"

#include <cstdint>
#include <string>

class BASSSample {
public:
    // Logs "<path> cannot be loaded." and throws a BASSError when the file
    // cannot be opened or decoded.
    BASSSample(BASSSystem& system, const std::string& path);
    ~BASSSample();
    BASSSample(const BASSSample&) = delete;
    BASSSample& operator=(const BASSSample&) = delete;

    // Plays from the start at `volume` (0 to 1). A sample that cannot play is
    // skipped without a word: an effect is never worth stopping the game for.
    void play(float volume);

private:
    uint32_t handle_ = 0;
    BASSSystem& system_;
};
