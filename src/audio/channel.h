// Something that plays on the device: the base of music streams.
#pragma once

#include "audio/system.h"

#include <cstdint>
#include <string>

class BASSChannel {
public:
    virtual ~BASSChannel() = default;
    BASSChannel(const BASSChannel&) = delete;
    BASSChannel& operator=(const BASSChannel&) = delete;

    uint32_t handle() { return handle_; }
    // restart: from the beginning rather than from where it is. Throws a
    // BASSError when it cannot start.
    void play(bool restart);
    // Only playing counts; stopped, ended and paused do not.
    bool isPlaying();
    // Glides the volume (0 to 1) to `volume` over 100 ms.
    void slideVolume(float volume);

protected:
    BASSChannel(uint32_t handle, BASSSystem& system) : handle_(handle), system_(system) {}

    uint32_t handle_ = 0;
    BASSSystem& system_;
};

// Music streamed from a file (MP3) while it plays.
class BASSStream : public BASSChannel {
public:
    // Logs "<path> cannot be loaded." and throws a BASSError when the file
    // cannot be opened or decoded.
    BASSStream(BASSSystem& system, const std::string& path);
    ~BASSStream() override;
};
