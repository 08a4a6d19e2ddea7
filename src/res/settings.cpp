#include "res/settings.h"

#include "core/format.h"
#include "core/inifile.h"
#include "core/logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

constexpr int DEFAULT_RESOLUTION = 0;
constexpr bool DEFAULT_FULLSCREEN = true;
constexpr bool DEFAULT_POST_PROCESSING = true;
constexpr bool DEFAULT_HDR = true;
constexpr bool DEFAULT_BLUR_QUALITY = true;
constexpr int DEFAULT_GAMMA_MODIFIER = 2;
constexpr int DEFAULT_MUSIC_VOLUME = 7;
constexpr int DEFAULT_FX_VOLUME = 7;
constexpr int DEFAULT_HUMANS = 2;
constexpr int DEFAULT_IA = 3;
constexpr int DEFAULT_COMPUTERS = 0;
constexpr bool DEFAULT_HUD = false;
// Left/right arrows, "a"/"d", "j"/"l", keypad 4/keypad 6.
constexpr int DEFAULT_LEFT_KEYS[4] = {276, 97, 106, 260};
constexpr int DEFAULT_RIGHT_KEYS[4] = {275, 100, 108, 262};
// Where loadSettings found the settings, for the menus' saves.
std::string loadedFile = FILE_NAME;

int clampInt(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

std::string leftKeyName(int player)
{
    return strFormat("player%dleft", player);
}

std::string rightKeyName(int player)
{
    return strFormat("player%dright", player);
}

// The rename must not reach the disk before the new text does, or a power
// cut could still leave an empty file behind.
void syncToDisk(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isRegularFile(const std::string& fileName)
{
    struct stat info = {};
    return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A settings file that exists but could not be read whole still holds the
// player's settings: the next save keeps it beside the new one as
// <name>.bak instead of replacing it.
std::string unreadFile;

std::string backupName(const std::string& fileName)
{
    return fileName + ".bak";
}

// Gives the unread file its second name; false (and the file must stay
// where it is) when that fails.
bool keepUnreadFile(const std::string& fileName, std::string& error)
{
    const std::string backup = backupName(fileName);
    std::remove(backup.c_str());
    // A second link keeps a complete settings file in place all along;
    // a file system without links gets a rename.
    if (::link(fileName.c_str(), backup.c_str()) != 0 && std::rename(fileName.c_str(), backup.c_str()) != 0) {
        error = strFormat("Cannot keep %s as %s: %s", fileName.c_str(), backup.c_str(), std::strerror(errno));
        FileLogger::instance().log(Logger::WTF, error);
        return false;
    }
    FileLogger::instance().log(Logger::WTF, strFormat("The old %s is kept as %s", fileName.c_str(), backup.c_str()));
    unreadFile.clear();
    return true;
}

// Without a log file (a read-only folder) the log is not seen: standard
// error says it too.
void reportNotSaved(const std::string& error)
{
    std::fprintf(stderr, "Orbivex: settings not saved: %s\n", error.c_str());
}

} // namespace

int resolution = DEFAULT_RESOLUTION;
bool fullscreen = DEFAULT_FULLSCREEN;
bool usePostProcessing = DEFAULT_POST_PROCESSING;
bool useHDR = DEFAULT_HDR;
bool blurQuality = DEFAULT_BLUR_QUALITY;
int gammaModifier = DEFAULT_GAMMA_MODIFIER;
int musicVolume = DEFAULT_MUSIC_VOLUME;
int fxVolume = DEFAULT_FX_VOLUME;
int humans = DEFAULT_HUMANS;
int ia = DEFAULT_IA;
int playerLeftKey[4] = {DEFAULT_LEFT_KEYS[0], DEFAULT_LEFT_KEYS[1], DEFAULT_LEFT_KEYS[2], DEFAULT_LEFT_KEYS[3]};
int playerRightKey[4] = {DEFAULT_RIGHT_KEYS[0], DEFAULT_RIGHT_KEYS[1], DEFAULT_RIGHT_KEYS[2], DEFAULT_RIGHT_KEYS[3]};
int computers = DEFAULT_COMPUTERS;
bool hud = DEFAULT_HUD;

int resolutionAtStart = DEFAULT_RESOLUTION;
bool fullscreenAtStart = DEFAULT_FULLSCREEN;
bool hdrAtStart = DEFAULT_HDR;
bool restartRequested = false;
bool blurAvailable = true;

const Resolution RESOLUTIONS[RESOLUTION_COUNT] = {
    {"Auto res.", -1, -1},      {"640 x 480", 640, 480},     {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768},  {"1280 x 720", 1280, 720},   {"1280 x 800", 1280, 800},
    {"1280 x 1024", 1280, 1024}, {"1368 x 768", 1368, 768},  {"1440 x 900", 1440, 900},
    {"1600 x 1200", 1600, 1200}, {"1680 x 1050", 1680, 1050}, {"1920 x 1080", 1920, 1080},
    {"1920 x 1200", 1920, 1200},
};

const float GAMMAS[GAMMA_COUNT] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};

void loadSettings()
{
    loadSettings(FILE_NAME);
}

void loadSettings(const std::string& fileName)
{
    loadedFile = fileName;
    const IniFile ini(fileName);
    unreadFile.clear();
    if (ini.readOutcome() != TextRead::WHOLE && isRegularFile(fileName)) {
        unreadFile = fileName;
        FileLogger::instance().log(Logger::WTF, strFormat("%s could not be read whole: the settings read from it are used "
                                                          "and the file is kept as %s",
                                                          fileName.c_str(), backupName(fileName).c_str()));
    }
    resolution = ini.getInt("graphics", "resolution", DEFAULT_RESOLUTION);
    fullscreen = ini.getBool("graphics", "fullscreen", DEFAULT_FULLSCREEN);
    musicVolume = ini.getInt("sound", "music", DEFAULT_MUSIC_VOLUME);
    fxVolume = ini.getInt("sound", "soundfx", DEFAULT_FX_VOLUME);
    humans = ini.getInt("game", "humans", DEFAULT_HUMANS);
    ia = ini.getInt("game", "ia", DEFAULT_IA);
    for (int p = 0; p < 4; ++p) {
        playerLeftKey[p] = ini.getInt("controls", leftKeyName(p), DEFAULT_LEFT_KEYS[p]);
        playerRightKey[p] = ini.getInt("controls", rightKeyName(p), DEFAULT_RIGHT_KEYS[p]);
    }
    usePostProcessing = ini.getBool("graphics", "usePostProcessing", DEFAULT_POST_PROCESSING);
    useHDR = ini.getBool("graphics", "useHDR", DEFAULT_HDR);
    blurQuality = ini.getBool("graphics", "blurQuality", DEFAULT_BLUR_QUALITY);
    gammaModifier = ini.getInt("graphics", "gammaModifier", DEFAULT_GAMMA_MODIFIER);
    computers = ini.getInt("match", "computers", DEFAULT_COMPUTERS);
    hud = ini.getBool("match", "hud", DEFAULT_HUD);

    if (resolution < 0 || resolution >= RESOLUTION_COUNT)
        resolution = 0;
    // These index tables (gamma) or become gains: a hand-edited file must not
    // push them outside the menu's range. Key codes are left as they are: the
    // keyboard reports codes it has no entry for as never down.
    gammaModifier = clampInt(gammaModifier, 0, MAX_GAMMA_MODIFIER);
    musicVolume = clampInt(musicVolume, 0, MAX_VOLUME);
    fxVolume = clampInt(fxVolume, 0, MAX_VOLUME);
    computers = clampInt(computers, 0, MAX_COMPUTERS);
}

void saveSettings()
{
    saveSettings(loadedFile);
}

void saveSettings(const std::string& fileName)
{
    IniFile ini;
    ini.setInt("graphics", "resolution", resolution);
    ini.setBool("graphics", "fullscreen", fullscreen);
    ini.setInt("sound", "music", musicVolume);
    ini.setInt("sound", "soundfx", fxVolume);
    ini.setInt("game", "humans", humans);
    ini.setInt("game", "ia", ia);
    for (int p = 0; p < 4; ++p) {
        ini.setInt("controls", leftKeyName(p), playerLeftKey[p]);
        ini.setInt("controls", rightKeyName(p), playerRightKey[p]);
    }
    ini.setBool("graphics", "usePostProcessing", usePostProcessing);
    ini.setBool("graphics", "useHDR", useHDR);
    ini.setBool("graphics", "blurQuality", blurQuality);
    ini.setInt("graphics", "gammaModifier", gammaModifier);
    // Settings of our own come after the four sections above, which stay as they are.
    ini.setInt("match", "computers", computers);
    ini.setBool("match", "hud", hud);

    // A crash in the middle of writing must never leave a truncated file:
    // the new text goes to a file beside it, which then replaces it at once.
    const std::string temporary = fileName + ".tmp";
    std::string error;
    if (!ini.save(temporary, &error)) {
        std::remove(temporary.c_str());
        reportNotSaved(error);
        return;
    }
    syncToDisk(temporary);
    if (unreadFile == fileName && !keepUnreadFile(fileName, error)) {
        std::remove(temporary.c_str());
        reportNotSaved(error);
        return;
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        error = strFormat("Cannot replace %s: %s", fileName.c_str(), std::strerror(errno));
        FileLogger::instance().log(Logger::WTF, error);
        std::remove(temporary.c_str());
        reportNotSaved(error);
    }
}

} // namespace settings
