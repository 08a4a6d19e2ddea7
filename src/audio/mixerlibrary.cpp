/*
 * Opens the shared library and fills the table of function pointers, all of them or none: the
 * first name that is missing ends construction with an exception.
 */
#include "audio/mixerlibrary.h"

#include <SDL_loadso.h>

MixerLibrary::MixerLibrary(const std::string& fileName) : fileName_(fileName)
{
    object_ = SDL_LoadObject(fileName.c_str());
    if (!object_)
        throw LibraryLoadError(fileName + " cannot be loaded: " + SDL_GetError());
    try {
        bind(openAudio, "Mix_OpenAudio");
        bind(closeAudio, "Mix_CloseAudio");
        bind(querySpec, "Mix_QuerySpec");
        bind(allocateChannels, "Mix_AllocateChannels");
        bind(loadMusic, "Mix_LoadMUS");
        bind(getMusicType, "Mix_GetMusicType");
        bind(freeMusic, "Mix_FreeMusic");
        bind(playMusic, "Mix_PlayMusic");
        bind(haltMusic, "Mix_HaltMusic");
        bind(playingMusic, "Mix_PlayingMusic");
        bind(volumeMusic, "Mix_VolumeMusic");
        bind(loadWavRW, "Mix_LoadWAV_RW");
        bind(freeChunk, "Mix_FreeChunk");
        bind(playChannelTimed, "Mix_PlayChannelTimed");
        bind(haltChannel, "Mix_HaltChannel");
        bind(playing, "Mix_Playing");
        bind(volume, "Mix_Volume");
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the library must
        // be unloaded here. The exception already holds its own copy of SDL's error text.
        SDL_UnloadObject(object_);
        throw;
    }
}

MixerLibrary::~MixerLibrary()
{
    SDL_UnloadObject(object_);
}

template <typename F> void MixerLibrary::bind(F& entry, const char* name)
{
    // F is deduced from the member passed in, so the untyped address takes the signature declared
    // in SDL_mixer's header.
    entry = reinterpret_cast<F>(SDL_LoadFunction(object_, name));
    if (!entry)
        throw LibraryLoadError(fileName_ + " has no " + name + ": " + SDL_GetError());
}
