// The audio library's entry points, as the wrappers in this folder call
// them: one output device, music streams and effect samples behind nonzero
// 32-bit handles, and the code of the last failure (0 after a success).
// Implemented over SDL_mixer loaded at run time. One stream plays at a time,
// which is all the game needs; every sample owns one mixer channel, so
// playing it again restarts it.
#pragma once

#include "audio/mixerlibrary.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

class AudioBackend {
public:
    // Failure codes, numbered as the audio library numbers them.
    enum ErrorCode {
        ERROR_UNKNOWN = -1,
        OK = 0,
        ERROR_FILEOPEN = 2,
        ERROR_DRIVER = 3,
        ERROR_HANDLE = 5,
        ERROR_INIT = 8,
        ERROR_ALREADY = 14,
        ERROR_NOCHAN = 18,
        ERROR_ILLTYPE = 19,
        ERROR_ILLPARAM = 20,
        ERROR_DEVICE = 23,
        ERROR_FILEFORM = 41,
    };
    enum ActiveState { ACTIVE_STOPPED = 0, ACTIVE_PLAYING = 1 };
    static constexpr uint32_t ATTRIB_VOL = 2;
    static constexpr uint32_t SAMPLE_OVER_POS = 0x20000;
    static constexpr int DEFAULT_DEVICE = -1;
    // Mixer buffer, in sample frames: about 23 ms at 44.1 kHz.
    static constexpr int BUFFER_FRAMES = 1024;

    // Loads the mixer library; throws LibraryLoadError.
    explicit AudioBackend(const std::string& libraryName);
    // Closes the device if it is still open, so the mixing thread never runs
    // into an unloaded library.
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // Opens the default device, 16-bit stereo at the given rate. SDL needs no
    // window to play sound, so the window handle is accepted and unused.
    bool init(int device, uint32_t frequency, void* window);
    // Releases every stream and sample still loaded, then the device.
    bool free();
    int errorGetCode() const { return error_; }
    // The last failure in the words of whoever refused (SDL, SDL_mixer, the
    // system), "" when it has none.
    const std::string& errorReason() const { return reason_; }

    uint32_t streamCreateFile(const std::string& path);
    bool streamFree(uint32_t stream);
    // A sample always has a single playback slot, whatever `max` asks for;
    // `flags` are accepted as given (restarting is what the slot does).
    uint32_t sampleLoad(const std::string& path, uint32_t max, uint32_t flags);
    bool sampleFree(uint32_t sample);
    uint32_t sampleGetChannel(uint32_t sample, bool onlyNew);

    // `channel` is a stream or a channel from sampleGetChannel.
    bool channelPlay(uint32_t channel, bool restart);
    uint32_t channelIsActive(uint32_t channel);
    bool channelSetAttribute(uint32_t channel, uint32_t attribute, float value);
    // The volume moves linearly to `value` over `milliseconds` (at once on a
    // channel that is not playing). The mixer has no timed volume of its own,
    // so the glide advances whenever the channel is touched; the game asks
    // its music stream every frame.
    bool channelSlideAttribute(uint32_t channel, uint32_t attribute, float value, uint32_t milliseconds);

private:
    using Clock = std::chrono::steady_clock;

    struct Glide {
        float from = 1.0f;
        float to = 1.0f;
        Clock::time_point start{};
        std::chrono::milliseconds duration{0};
        float at(Clock::time_point now) const;
    };
    struct Stream {
        Mix_Music* music = nullptr;
        Glide volume;
    };
    struct Sample {
        Mix_Chunk* chunk = nullptr;
        int mixerChannel = 0;
        uint32_t channel = 0;
        Glide volume;
    };

    bool fail(ErrorCode code, std::string reason = std::string());
    uint32_t noHandle(ErrorCode code, std::string reason = std::string());
    bool succeed();
    uint32_t newHandle() { return nextHandle_++; }
    Sample* sampleOfChannel(uint32_t channel);
    int freeMixerChannel() const;
    bool setVolume(uint32_t channel, uint32_t attribute, float value, std::chrono::milliseconds duration);
    void applyVolume(uint32_t channel);

    MixerLibrary mixer_;
    bool open_ = false;
    bool startedAudio_ = false;
    int error_ = OK;
    std::string reason_;
    uint32_t nextHandle_ = 1;
    uint32_t currentStream_ = 0;
    std::map<uint32_t, Stream> streams_;
    std::map<uint32_t, Sample> samples_;
};
