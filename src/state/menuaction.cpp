/*
 * Steps the values in settings and turns them into the text of a menu item. The actions hold no
 * copy of a value: previous() and next() write the global setting, and text() reads it afresh on
 * each call. Ranges go through stepWrapped, while on/off settings flip, so both directions do the
 * same. Only the music volume is passed on at once; the other steps end with the write to the
 * setting.
 */
#include "state/menuaction.h"

#include "audio/soundmanager.h"
#include "res/settings.h"

namespace {

// One step of a setting that runs through lo..hi and wraps at both ends.
int stepWrapped(int value, int step, int lo, int hi)
{
    // For 2..4, a step up from 4 gives 5 and returns 2, and a step down from 2 gives 1 and returns
    // 4. With steps of 1, a value that starts outside the range lands on one of its ends: 9
    // returns 2.
    value += step;
    if (value < lo)
        return hi;
    if (value > hi)
        return lo;
    return value;
}

const char* onOff(bool value) { return value ? "on" : "off"; }

// A value of 7 becomes "7/10"; the ten is fixed text.
std::string tenths(int value) { return std::to_string(value) + "/10"; }

} // namespace

bool GotoMenuActionOrRestartApp::restartNeeded()
{
    // Compares with the values at start, not with the last step, so changing a setting and
    // changing it back needs no restart.
    return settings::resolution != settings::resolutionAtStart
        || settings::fullscreen != settings::fullscreenAtStart
        || settings::useHDR != settings::hdrAtStart;
}

std::string GotoMenuActionOrRestartApp::text() const { return restartNeeded() ? "Apply" : "Back"; }

std::string ChangeResolutionSettingsAction::text() const
{
    const int index = settings::resolution;
    // The label table is indexed directly, so an index outside it shows "?" instead of reading
    // past the array. The next step brings such an index back into range.
    if (index < 0 || index >= settings::RESOLUTION_COUNT)
        return "?";
    return settings::RESOLUTIONS[index].label;
}
void ChangeResolutionSettingsAction::previous()
{
    settings::resolution = stepWrapped(settings::resolution, -1, 0, settings::RESOLUTION_COUNT - 1);
}
void ChangeResolutionSettingsAction::next()
{
    settings::resolution = stepWrapped(settings::resolution, 1, 0, settings::RESOLUTION_COUNT - 1);
}

std::string ChangeFullscreenSettingsAction::text() const
{
    return settings::fullscreen ? "Fullscreen" : "No fullscreen";
}
void ChangeFullscreenSettingsAction::previous() { settings::fullscreen = !settings::fullscreen; }
void ChangeFullscreenSettingsAction::next() { settings::fullscreen = !settings::fullscreen; }

std::string ChangePlayersSettingsAction::text() const { return std::to_string(settings::humans); }
void ChangePlayersSettingsAction::previous() { settings::humans = stepWrapped(settings::humans, -1, 2, 4); }
void ChangePlayersSettingsAction::next() { settings::humans = stepWrapped(settings::humans, 1, 2, 4); }

std::string ChangeMusicVolumeSettingsAction::text() const { return tenths(settings::musicVolume); }
void ChangeMusicVolumeSettingsAction::previous()
{
    settings::musicVolume = stepWrapped(settings::musicVolume, -1, 0, settings::MAX_VOLUME);
    apply();
}
void ChangeMusicVolumeSettingsAction::next()
{
    settings::musicVolume = stepWrapped(settings::musicVolume, 1, 0, settings::MAX_VOLUME);
    apply();
}
void ChangeMusicVolumeSettingsAction::apply()
{
    // Without a sound manager the setting still changes; there is just nobody to tell.
    if (soundManager_)
        soundManager_->setMusicVolume(settings::musicVolume);
}

std::string ChangeFXVolumeSettingsAction::text() const { return tenths(settings::fxVolume); }
void ChangeFXVolumeSettingsAction::previous()
{
    settings::fxVolume = stepWrapped(settings::fxVolume, -1, 0, settings::MAX_VOLUME);
}
void ChangeFXVolumeSettingsAction::next()
{
    settings::fxVolume = stepWrapped(settings::fxVolume, 1, 0, settings::MAX_VOLUME);
}

std::string ChangeHDRSettingsAction::text() const { return onOff(settings::useHDR); }
void ChangeHDRSettingsAction::previous() { settings::useHDR = !settings::useHDR; }
void ChangeHDRSettingsAction::next() { settings::useHDR = !settings::useHDR; }

std::string ChangePostProcessingSettingsAction::text() const { return onOff(settings::usePostProcessing); }
void ChangePostProcessingSettingsAction::previous() { settings::usePostProcessing = !settings::usePostProcessing; }
void ChangePostProcessingSettingsAction::next() { settings::usePostProcessing = !settings::usePostProcessing; }

// Without a blur (it could not be created) the only quality left is "ugly".
std::string ChangeBlurQualitySettingsAction::text() const { return settings::blurQuality ? "nice" : "ugly"; }
void ChangeBlurQualitySettingsAction::previous()
{
    // With no blur available a step forces false, even if the setting was true.
    settings::blurQuality = settings::blurAvailable ? !settings::blurQuality : false;
}
// With two states, a step forward and a step back are the same.
void ChangeBlurQualitySettingsAction::next() { previous(); }

std::string ChangeGammaSettingsAction::text() const { return tenths(settings::gammaModifier); }
void ChangeGammaSettingsAction::previous()
{
    // A step down from 0 gives -1 and wraps to MAX_GAMMA_MODIFIER.
    settings::gammaModifier = stepWrapped(settings::gammaModifier, -1, 0, settings::MAX_GAMMA_MODIFIER);
}
void ChangeGammaSettingsAction::next()
{
    settings::gammaModifier = stepWrapped(settings::gammaModifier, 1, 0, settings::MAX_GAMMA_MODIFIER);
}
