/*
 * Loads all tracks and effects at construction and keeps the music going from update(). A null
 * system_ is the single sign that sound is off, and the playing and volume methods return early on
 * it. A failure to open the device or load a file ends in that state, so a manager has either
 * every sound or none.
 */
#include "audio/soundmanager.h"

#include "audio/channel.h"
#include "audio/sample.h"
#include "audio/system.h"

#include "core/assert.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"

#include <exception>

// Defined here so that the header can name the library without including the audio layer.
const char* const SoundManager::DEFAULT_LIBRARY = BASS::LIBRARY;

namespace {

struct Track {
    const char* file;
    const char* title;
};

// Indexed by currentMusic_, so this is also the playing order.
const Track MUSICS[SoundManager::MUSIC_COUNT] = {
    {"data/music/qor_-_inspace.mp3", "qoR - inspace"},
    {"data/music/qor_-_lego_gland.mp3", "qoR - lego gland"},
    {"data/music/qor_-_81.mp3", "qoR - 81"},
};

// Indexed by FX, so the order must match the enumerators: EXPLODE is 3 and finds explode.wav.
const char* const EFFECTS[SoundManager::FX_COUNT] = {
    "data/fx/avale1.wav", "data/fx/avale2.wav", "data/fx/avale3.wav", "data/fx/explode.wav",
    "data/fx/menu.wav",   "data/fx/menu2.wav",  "data/fx/plop.wav",   "data/fx/die.wav",
};

void log(int level, const std::string& message)
{
    FileLogger::instance().log(level, message);
}

// The failure's own line, then why, in the words of SDL or SDL_mixer.
void logFailure(const std::exception& e)
{
    log(Logger::WTF, e.what());
    // Only BASSError carries a separate reason; a LibraryLoadError has everything in what().
    if (const auto* audio = dynamic_cast<const BASSError*>(&e); audio && !audio->reason().empty())
        log(Logger::WTF, audio->reason());
}

} // namespace

const char* SoundManager::musicFile(int index)
{
    ORBIVEX_ASSERT(index >= 0 && index < MUSIC_COUNT);
    return MUSICS[index].file;
}

const char* SoundManager::effectFile(FX which)
{
    ORBIVEX_ASSERT(which >= 0 && which < FX_COUNT);
    return EFFECTS[which];
}

SoundManager::SoundManager(void* windowHandle, int musicVolume, const std::string& libraryName)
{
    const LogStep step("SoundManager.this");
    try {
        system_ = std::make_unique<BASSSystem>(windowHandle, BASS::instance(libraryName));
    } catch (const std::exception& e) {
        logFailure(e);
        log(Logger::INFO, "Sound is now disabled.");
        // system_ is still null here, which leaves the manager disabled.
        return;
    }
    try {
        log(Logger::INFO, "*loading musics");
        for (int index = 0; index < MUSIC_COUNT; ++index)
            musics_[index] = std::make_unique<BASSStream>(*system_, MUSICS[index].file);
        log(Logger::INFO, "*loading fx sounds");
        for (int fx = 0; fx < FX_COUNT; ++fx)
            effects_[fx] = std::make_unique<BASSSample>(*system_, EFFECTS[fx]);
    } catch (const std::exception& e) {
        logFailure(e);
        log(Logger::INFO, "Sound will be disabled.");
        // Some sounds may already be loaded. They are released before the device, and slots not
        // yet filled are null, for which reset() does nothing.
        disable();
        return;
    }
    setMusicVolume(musicVolume);
}

SoundManager::~SoundManager()
{
    disable();
}

void SoundManager::disable()
{
    for (auto& effect : effects_)
        effect.reset();
    for (auto& music : musics_)
        music.reset();
    system_.reset();
}

void SoundManager::update()
{
    if (!enabled())
        return;
    // The -1 test must come first, since -1 is no valid index into musics_.
    if (currentMusic_ == -1 || !musics_[currentMusic_]->isPlaying()) {
        // From -1 this gives 0, and from 2 it wraps to 0. The index moves before the start is
        // tried, so a track that fails is not retried until its next turn.
        currentMusic_ = (currentMusic_ + 1) % MUSIC_COUNT;
        playMusic(currentMusic_);
    }
}

void SoundManager::playMusic(int index)
{
    if (!enabled())
        return;
    ORBIVEX_ASSERT(index >= 0 && index < MUSIC_COUNT);
    try {
        musics_[index]->play(true);
        log(Logger::INFO, strFormat("Now playing: %s", MUSICS[index].title));
    } catch (const BASSError& e) {
        // update() moves on to the next track on the next frame.
        logFailure(e);
    }
}

void SoundManager::setMusicVolume(int level)
{
    if (!enabled())
        return;
    const float gain = static_cast<float>(level) * 0.1f;
    // Each track gets the volume, not just the current one, so the next one starts at the same
    // level. Level 5 gives a gain of 0.5 and a volume of 0.25.
    for (auto& music : musics_)
        music->slideVolume(gain * gain);
}

void SoundManager::playEffect(FX which)
{
    if (!enabled())
        return;
    ORBIVEX_ASSERT(which >= 0 && which < FX_COUNT);
    // Level 7 gives 0.63 and a volume of about 0.40; level 10 stops at 0.81.
    const float gain = static_cast<float>(fxVolume_) * 0.09f;
    effects_[which]->play(gain * gain);
}
