// The game's configuration: process-wide variables read where needed and
// changed in place by the menu, stored in orbivex.ini (loaded and written
// back at start, written again at exit), plus a few run-time flags and the
// constant tables the settings index.
#pragma once

#include "math/vec4.h"

#include <string>

namespace settings {

// Stored in orbivex.ini.
extern int resolution;          // index into RESOLUTIONS
extern bool fullscreen;
extern bool usePostProcessing;
extern bool useHDR;             // the wish for the next start; hdrAtStart is in effect
extern bool blurQuality;
extern int gammaModifier;       // index into GAMMAS
extern int musicVolume;         // tenths
extern int fxVolume;            // tenths
extern int humans;
extern int ia;                  // kept in the file, unused
extern int playerLeftKey[4];    // SDL key codes
extern int playerRightKey[4];
// Stored in the [match] section, after the four sections above.
extern int computers;           // computer worms in a round, 0..MAX_COMPUTERS
extern bool hud;                // each view shows its score, keys and hints

// Run-time values, never stored.
extern int resolutionAtStart;
extern bool fullscreenAtStart;
extern bool hdrAtStart;
extern bool restartRequested;
extern bool blurAvailable;

struct Resolution {
    const char* label;
    int width;  // -1: the desktop's
    int height; // -1: the desktop's
};
constexpr int RESOLUTION_COUNT = 13;
constexpr int GAMMA_COUNT = 11;
extern const Resolution RESOLUTIONS[RESOLUTION_COUNT];
extern const float GAMMAS[GAMMA_COUNT];

// Menu ranges of the values a hand-edited file could push out of the tables.
constexpr int MAX_GAMMA_MODIFIER = GAMMA_COUNT - 1;
constexpr int MAX_VOLUME = 10;
constexpr int MAX_HUMANS = 4;
constexpr int MAX_COMPUTERS = 3; // the worms' colours are in scene/wormcolours.h

// The settings file in the working directory.
constexpr const char* FILE_NAME = "orbivex.ini";

// Fills every stored setting from the file; missing or malformed values take
// their defaults and out-of-range ones are brought back into range. Never fails.
// A file that exists but cannot be read whole (too large, a read error) gives
// the settings read from it, and the next save keeps it as <name>.bak.
void loadSettings();
void loadSettings(const std::string& fileName);

// Writes every stored setting, replacing the file atomically (a temporary
// file beside it is renamed over it). A failure is logged at WTF and said on
// standard error; the game goes on.
// Without a name: the file last loaded (FILE_NAME before any).
void saveSettings();
void saveSettings(const std::string& fileName);

} // namespace settings
