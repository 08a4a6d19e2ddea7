// The SDL_mixer 1.2 entry points the sound back end calls, bound at run time
// from the shared library: the game links only SDL, so a machine without
// SDL_mixer still runs the game (without sound).
#pragma once

#include <SDL_mixer.h>

#include <stdexcept>
#include <string>

// The shared library or one of its entry points could not be loaded.
class LibraryLoadError : public std::runtime_error {
public:
    explicit LibraryLoadError(const std::string& what) : std::runtime_error(what) {}
};

class MixerLibrary {
public:
    // Loads fileName and binds every entry point below; throws
    // LibraryLoadError naming the file (or the missing function).
    explicit MixerLibrary(const std::string& fileName);
    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    // The signatures come from the header, so a binding cannot disagree with it.
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_GetMusicType) getMusicType = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRW = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;

private:
    template <typename F> void bind(F& entry, const char* name);

    std::string fileName_;
    void* object_ = nullptr;
};
