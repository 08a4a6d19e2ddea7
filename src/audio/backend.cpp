/*
 * Plays music streams and sound samples through SDL_mixer behind numeric handles. A successful
 * init must come before anything is loaded; free releases what was loaded and closes the device.
 * Streams share the mixer's single music slot, whose owner is kept in currentStream_, while a
 * sample owns one mixer channel for as long as it is loaded. Volumes are stored as time-based
 * glides and turned into mixer volumes by applyVolume. Public calls end in succeed, fail or
 * noHandle, which record the outcome for the caller to query.
 */
#include "audio/backend.h"

#include "audio/mpegprobe.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>

namespace {

// Clamping first keeps out-of-range input within the mixer's 0 to MIX_MAX_VOLUME (128): 0.5 gives
// 64, and 1.7 gives 128.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer reports its failures through SDL's error text.
std::string sdlSays() { return std::string("SDL says: ") + SDL_GetError(); }
std::string mixerSays() { return std::string("SDL_mixer says: ") + SDL_GetError(); }
// Reads errno, so call it straight after the failed system call, before another one can overwrite
// the value.
std::string systemSays() { return std::string("the system says: ") + std::strerror(errno); }

// Opens the file only to learn whether that works. On failure errno is left set for systemSays.
bool canOpen(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

// Interpolates linearly between from and to. Going from 1.0 to 0.0 over 200 ms, the value after 50
// ms is 1.0 - 50/200 = 0.75.
float AudioBackend::Glide::at(Clock::time_point now) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    // Also covers a zero duration, which would otherwise be a division by zero below.
    if (elapsed >= duration)
        return to;
    return from + (to - from) * static_cast<float>(elapsed.count()) / static_cast<float>(duration.count());
}

AudioBackend::AudioBackend(const std::string& libraryName) : mixer_(libraryName) {}

// The body runs before mixer_ is destroyed, so the mixer calls made by free still have their
// object.
AudioBackend::~AudioBackend()
{
    if (open_)
        free();
}

// Always returns false, so a caller can record the error and leave in one statement.
bool AudioBackend::fail(ErrorCode code, std::string reason)
{
    error_ = code;
    reason_ = std::move(reason);
    return false;
}

// The counterpart of fail for functions that return a handle: 0 means failure.
uint32_t AudioBackend::noHandle(ErrorCode code, std::string reason)
{
    fail(code, std::move(reason));
    return 0;
}

bool AudioBackend::succeed()
{
    error_ = OK;
    reason_.clear();
    return true;
}

bool AudioBackend::init(int device, uint32_t frequency, void* /*window*/)
{
    if (open_)
        return fail(ERROR_ALREADY);
    if (device != DEFAULT_DEVICE)
        return fail(ERROR_DEVICE);
    // SDL 1.2 does not count subsystem users: shut audio down at the end
    // only if it was started here.
    startedAudio_ = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (startedAudio_ && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        startedAudio_ = false;
        return fail(ERROR_DRIVER, sdlSays());
    }
    if (mixer_.openAudio(static_cast<int>(frequency), AUDIO_S16SYS, 2, BUFFER_FRAMES) < 0) {
        // Copy the text before shutting audio down, since SDL keeps a single error string that
        // later calls may replace.
        const std::string reason = mixerSays();
        if (startedAudio_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
        return fail(ERROR_DEVICE, reason);
    }
    open_ = true;
    return succeed();
}

bool AudioBackend::free()
{
    if (!open_)
        return fail(ERROR_INIT);
    // Chunks and music go back to the mixer while the device is still open; closeAudio comes after
    // them.
    for (auto& [handle, sample] : samples_)
        mixer_.freeChunk(sample.chunk);
    for (auto& [handle, stream] : streams_)
        mixer_.freeMusic(stream.music);
    samples_.clear();
    streams_.clear();
    currentStream_ = 0;
    mixer_.closeAudio();
    if (startedAudio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedAudio_ = false;
    open_ = false;
    return succeed();
}

// Opening the file separately first lets a missing or unreadable file be told apart from one whose
// format is not understood.
uint32_t AudioBackend::streamCreateFile(const std::string& path)
{
    if (!open_)
        return noHandle(ERROR_INIT);
    if (!canOpen(path))
        return noHandle(ERROR_FILEOPEN, systemSays());
    Mix_Music* music = mixer_.loadMusic(path.c_str());
    if (!music)
        return noHandle(ERROR_FILEFORM, mixerSays());
    const Mix_MusicType type = mixer_.getMusicType(music);
    // Being typed as MP3 by the mixer is not enough: the file must also contain an MPEG audio
    // frame, or the music is released and the load fails.
    if ((type == MUS_MP3 || type == MUS_MP3_MAD) && !containsMpegAudio(path)) {
        mixer_.freeMusic(music);
        return noHandle(ERROR_FILEFORM, "no MPEG audio frame was found in the file");
    }
    const uint32_t handle = newHandle();
    streams_[handle].music = music;
    succeed();
    return handle;
}

bool AudioBackend::streamFree(uint32_t stream)
{
    const auto found = streams_.find(stream);
    if (found == streams_.end())
        return fail(ERROR_HANDLE);
    mixer_.freeMusic(found->second.music); // halts it first if it is playing
    streams_.erase(found);
    // Keeps currentStream_ from naming a stream that is gone.
    if (currentStream_ == stream)
        currentStream_ = 0;
    return succeed();
}

// Finds the lowest channel number no loaded sample holds: with 0 and 2 taken it returns 1. Numbers
// of freed samples are thus reused.
int AudioBackend::freeMixerChannel() const
{
    int channel = 0;
    while (std::any_of(samples_.begin(), samples_.end(),
                       [channel](const auto& entry) { return entry.second.mixerChannel == channel; }))
        ++channel;
    return channel;
}

uint32_t AudioBackend::sampleLoad(const std::string& path, uint32_t max, uint32_t /*flags*/)
{
    if (!open_)
        return noHandle(ERROR_INIT);
    if (max < 1)
        return noHandle(ERROR_ILLPARAM);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
        return noHandle(ERROR_FILEOPEN, sdlSays());
    Mix_Chunk* chunk = mixer_.loadWavRW(file, 1); // closes the file
    if (!chunk)
        return noHandle(ERROR_FILEFORM, mixerSays());
    const int mixerChannel = freeMixerChannel();
    // Passing -1 only asks for the current count. Channels are added only when the index does not
    // fit: with 8 channels, index 8 needs a ninth, and a count still at 8 afterwards is a failure.
    if (mixer_.allocateChannels(-1) <= mixerChannel && mixer_.allocateChannels(mixerChannel + 1) <= mixerChannel) {
        const std::string reason = mixerSays();
        mixer_.freeChunk(chunk);
        return noHandle(ERROR_NOCHAN, reason);
    }
    const uint32_t handle = newHandle();
    Sample& sample = samples_[handle];
    sample.chunk = chunk;
    sample.mixerChannel = mixerChannel;
    // The playback channel gets a handle of its own, separate from the sample's: sampleFree takes
    // the sample handle, channelPlay this one.
    sample.channel = newHandle();
    succeed();
    return handle;
}

bool AudioBackend::sampleFree(uint32_t sample)
{
    const auto found = samples_.find(sample);
    if (found == samples_.end())
        return fail(ERROR_HANDLE);
    // Stop playback before the chunk's memory goes away.
    mixer_.haltChannel(found->second.mixerChannel);
    mixer_.freeChunk(found->second.chunk);
    samples_.erase(found);
    return succeed();
}

uint32_t AudioBackend::sampleGetChannel(uint32_t sample, bool onlyNew)
{
    const auto found = samples_.find(sample);
    if (found == samples_.end())
        return noHandle(ERROR_HANDLE);
    // The one slot is taken: only a caller willing to restart it gets it.
    if (onlyNew && mixer_.playing(found->second.mixerChannel))
        return noHandle(ERROR_NOCHAN);
    succeed();
    return found->second.channel;
}

// Searches by playback channel, not by sample handle. The pointer refers into samples_, so it must
// not be kept once that sample is freed.
AudioBackend::Sample* AudioBackend::sampleOfChannel(uint32_t channel)
{
    for (auto& [handle, sample] : samples_)
        if (sample.channel == channel)
            return &sample;
    return nullptr;
}

// Pushes the glide's value at this moment to the mixer. A stream that is not current is skipped,
// because setting the music volume would change the one being heard; its own value waits in its
// glide until channelPlay.
void AudioBackend::applyVolume(uint32_t channel)
{
    const Clock::time_point now = Clock::now();
    if (channel == currentStream_) {
        const auto found = streams_.find(channel);
        if (found != streams_.end())
            mixer_.volumeMusic(mixerVolume(found->second.volume.at(now)));
    } else if (Sample* sample = sampleOfChannel(channel)) {
        mixer_.volume(sample->mixerChannel, mixerVolume(sample->volume.at(now)));
    }
}

// Without restart, a channel already playing is left alone and counts as success; otherwise
// playback begins from the start.
bool AudioBackend::channelPlay(uint32_t channel, bool restart)
{
    const auto stream = streams_.find(channel);
    if (stream != streams_.end()) {
        if (!restart && currentStream_ == channel && mixer_.playingMusic())
            return succeed();
        // The music volume is the mixer's, shared by all streams: set this
        // stream's before its first buffer is mixed.
        currentStream_ = channel;
        // Must follow the assignment to currentStream_, as applyVolume ignores other streams.
        applyVolume(channel);
        if (mixer_.playMusic(stream->second.music, 0) < 0) {
            currentStream_ = 0;
            return fail(ERROR_UNKNOWN);
        }
        return succeed();
    }
    if (Sample* sample = sampleOfChannel(channel)) {
        if (!restart && mixer_.playing(sample->mixerChannel))
            return succeed();
        applyVolume(channel);
        // The 0 means no repeats and the -1 no time limit.
        if (mixer_.playChannelTimed(sample->mixerChannel, sample->chunk, 0, -1) < 0)
            return fail(ERROR_UNKNOWN);
        return succeed();
    }
    return fail(ERROR_HANDLE);
}

// For a playing stream this also moves a volume slide along, so polling it regularly keeps the
// slide smooth. An unknown handle reads as stopped, with ERROR_HANDLE recorded.
uint32_t AudioBackend::channelIsActive(uint32_t channel)
{
    if (streams_.count(channel)) {
        succeed();
        // Both tests are needed: currentStream_ stays set after the music ends, and playingMusic
        // does not tell which stream is playing.
        if (currentStream_ != channel || !mixer_.playingMusic())
            return ACTIVE_STOPPED;
        applyVolume(channel);
        return ACTIVE_PLAYING;
    }
    if (Sample* sample = sampleOfChannel(channel)) {
        succeed();
        return mixer_.playing(sample->mixerChannel) ? ACTIVE_PLAYING : ACTIVE_STOPPED;
    }
    fail(ERROR_HANDLE);
    return ACTIVE_STOPPED;
}

bool AudioBackend::setVolume(uint32_t channel, uint32_t attribute, float value, std::chrono::milliseconds duration)
{
    Glide* glide = nullptr;
    const auto stream = streams_.find(channel);
    if (stream != streams_.end())
        glide = &stream->second.volume;
    else if (Sample* sample = sampleOfChannel(channel))
        glide = &sample->volume;
    if (!glide)
        return fail(ERROR_HANDLE);
    if (attribute != ATTRIB_VOL)
        return fail(ERROR_ILLTYPE);
    const Clock::time_point now = Clock::now();
    // Must be read before the other fields change. A 1000 ms slide from 1.0 to 0.0 interrupted
    // after 400 ms continues from 0.6, without a jump.
    glide->from = glide->at(now);
    glide->to = value;
    glide->start = now;
    // A glide smooths a change that can be heard; a silent channel takes its
    // volume at once, so a track started right after a change to 0 is never
    // heard fading out.
    glide->duration = channelIsActive(channel) == ACTIVE_PLAYING ? duration : std::chrono::milliseconds(0);
    applyVolume(channel);
    return succeed();
}

bool AudioBackend::channelSetAttribute(uint32_t channel, uint32_t attribute, float value)
{
    return setVolume(channel, attribute, value, std::chrono::milliseconds(0));
}

bool AudioBackend::channelSlideAttribute(uint32_t channel, uint32_t attribute, float value, uint32_t milliseconds)
{
    return setVolume(channel, attribute, value, std::chrono::milliseconds(milliseconds));
}
