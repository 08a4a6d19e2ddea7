// The opened audio output device: the default device at 44100 Hz. Streams
// and samples are made on it and must be destroyed before it.
#pragma once

#include "audio/bass.h"

class BASSSystem {
public:
    // window: the native handle of the game window, or null. Logs "Cannot
    // open audio" and throws a BASSError when the device cannot be opened.
    explicit BASSSystem(void* window, BASS& bass = BASS::instance());
    // Errors while closing the device are only logged.
    ~BASSSystem();
    BASSSystem(const BASSSystem&) = delete;
    BASSSystem& operator=(const BASSSystem&) = delete;

    BASS& library() { return bass_; }

private:
    BASS& bass_;
};
