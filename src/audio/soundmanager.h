// Everything audible: the output device, three music tracks played one
// after another in a loop, and eight short effects. When the audio library,
// the device or any sound file is unavailable it logs why and stays silent
// for the rest of the run; the game goes on either way.
#pragma once

#include "audio/fx.h"

#include <array>
#include <memory>
#include <string>

class BASSSystem;
class BASSStream;
class BASSSample;

class SoundManager : public EffectPlayer {
public:
    static constexpr int MUSIC_COUNT = 3;
    static constexpr int FX_COUNT = 8;
    // The audio library the game loads (the audio layer's own choice).
    static const char* const DEFAULT_LIBRARY;

    // windowHandle: the game window's native handle (nativeWindowHandle()),
    // or null; musicVolume: the music's level 0..10 from the first track on.
    // libraryName is the audio library to load; only tests change it.
    SoundManager(void* windowHandle, int musicVolume, const std::string& libraryName = DEFAULT_LIBRARY);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Once a frame: when the current track has ended (or none has started
    // yet) the next one starts, 0, 1, 2, 0, ...
    void update();
    // Starts track `index` from its beginning; update() chooses the index.
    void playMusic(int index);
    // Music level 0..10; the volume glides to (level / 10)^2.
    void setMusicVolume(int level);
    // Effect level 0..10 (7 at first), for the effects played from now on.
    void setFxVolume(int level) { fxVolume_ = level; }
    // At the effect volume of the moment, (level * 0.09)^2.
    void playEffect(FX which) override;

    bool enabled() const { return system_ != nullptr; }
    // The track that should be playing; -1 before the first one.
    int currentMusic() const { return currentMusic_; }

    static const char* musicFile(int index);
    static const char* effectFile(FX which);

private:
    // Releases effects and music, then the device: the state of a manager
    // whose sound is off.
    void disable();

    // Declared device first, so that it is destroyed last.
    std::unique_ptr<BASSSystem> system_;
    std::array<std::unique_ptr<BASSStream>, MUSIC_COUNT> musics_;
    std::array<std::unique_ptr<BASSSample>, FX_COUNT> effects_;
    int currentMusic_ = -1;
    int fxVolume_ = 7;
};
