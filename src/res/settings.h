// The game's configuration as one table: a row per setting (where it lives
// in orbivex.ini, its default, its range, its menu label, when it takes
// effect) and a Settings object holding the player's values. The game owns
// one Settings and hands it down by reference; the menus' value items, the
// loader and the saver all read the rows, so a new setting is one row.
//
// What the machine can do (a blur pyramid the driver refuses, the window
// size the screen allows) is never written into Settings: the player's
// choice stays what the player chose.
#pragma once

#include "math/vec4.h"

#include <array>
#include <string>
#include <vector>

namespace settings {

struct Resolution {
    const char* label;
    int width;  // -1: the desktop's
    int height; // -1: the desktop's
};
constexpr int RESOLUTION_COUNT = 13;
constexpr int GAMMA_COUNT = 11;
extern const Resolution RESOLUTIONS[RESOLUTION_COUNT];
extern const float GAMMAS[GAMMA_COUNT];

constexpr int MAX_GAMMA_MODIFIER = GAMMA_COUNT - 1;
constexpr int MAX_VOLUME = 10;
constexpr int MAX_HUMANS = 4;
constexpr int MAX_COMPUTERS = 3; // the worms' colours are in scene/wormcolours.h

// The "Match" choices: the classic game (0), then matches of first to N wins.
constexpr int MATCH_CHOICES = 4;
constexpr int MATCH_WINS[MATCH_CHOICES] = {0, 3, 5, 10};

// The computers' skill: easy, normal (the computers as they always played),
// hard.
constexpr int SKILL_CHOICES = 3;
constexpr int NORMAL_SKILL = 1;

// The settings file's name inside the game's files folder.
constexpr const char* FILE_NAME = "orbivex.ini";

// The largest listed resolution (never "Auto res.") no larger than the
// desktop, for a window that would not fit on it; 1 (the smallest) when
// none fits.
int largestFittingResolution(int desktopWidth, int desktopHeight);

} // namespace settings

// Every stored setting, in the order orbivex.ini lists them.
enum class Setting {
    RESOLUTION,
    FULLSCREEN,
    POST_PROCESSING,
    HDR,
    BLUR_QUALITY,
    GAMMA,
    MUSIC_VOLUME,
    FX_VOLUME,
    HUMANS,
    IA,
    LEFT_KEY_1,
    RIGHT_KEY_1,
    LEFT_KEY_2,
    RIGHT_KEY_2,
    LEFT_KEY_3,
    RIGHT_KEY_3,
    LEFT_KEY_4,
    RIGHT_KEY_4,
    COMPUTERS,
    HUD,
    MATCH,
    SKILL,
    NETWORK_PORT,
    COLOURS,
    MENU_LOOK,
    COUNT
};
constexpr int SETTING_COUNT = static_cast<int>(Setting::COUNT);

struct SettingRow {
    enum Kind {
        NUMBER, // an integer brought into lo..hi
        CHOICE, // an index into a table: outside lo..hi it takes the default
        SWITCH, // "true" or "false"
        KEY,    // an SDL key code a worm can steer with
    };
    // How the menu shows the value after the label.
    enum Shown {
        DECIMAL,
        TENTHS,
        ON_OFF,
        RESOLUTION_LABEL,
        FULLSCREEN_WORDS,
        NICE_UGLY,
        MATCH_WORDS,     // "classic" / "first to N"
        SKILL_WORDS,     // "easy" / "normal" / "hard"
        KEY_NAME,
        NOT_SHOWN,
        PALETTE_WORDS,  // "standard" / "colour-blind safe"
        MENU_LOOK_WORDS // "standard" / "high contrast"
    };

    Setting setting;
    const char* section;
    const char* key;
    Kind kind;
    int defaultValue;
    int lo;
    int hi;
    bool atNextStart; // takes effect when the game starts again, not at once
    const char* label; // the menu item's text before the value
    Shown shown;
};

const SettingRow& settingRow(Setting setting);
// Every row, in the file's order.
const std::array<SettingRow, SETTING_COUNT>& settingRows();

class Settings {
public:
    // Every value at its default.
    Settings();

    int get(Setting setting) const { return values_[index(setting)]; }
    bool on(Setting setting) const { return get(setting) != 0; }
    // Brings the value into the row's range (a choice outside it takes the
    // default).
    void set(Setting setting, int value);
    // The least value the menus offer: "Players" runs 2..4 as it always
    // did, and offers 1 only while a computer plays.
    int lowestOffered(Setting setting) const;

    int resolution() const { return get(Setting::RESOLUTION); }
    bool fullscreen() const { return on(Setting::FULLSCREEN); }
    bool usePostProcessing() const { return on(Setting::POST_PROCESSING); }
    bool useHDR() const { return on(Setting::HDR); }
    bool blurQuality() const { return on(Setting::BLUR_QUALITY); }
    int gammaModifier() const { return get(Setting::GAMMA); }
    int musicVolume() const { return get(Setting::MUSIC_VOLUME); }
    int fxVolume() const { return get(Setting::FX_VOLUME); }
    int humans() const { return get(Setting::HUMANS); }
    int ia() const { return get(Setting::IA); }
    int computers() const { return get(Setting::COMPUTERS); }
    bool hud() const { return on(Setting::HUD); }
    // Wins that take a match; 0 is the classic game.
    int matchWins() const { return settings::MATCH_WINS[get(Setting::MATCH)]; }
    // 0 easy, 1 normal, 2 hard.
    int skill() const { return get(Setting::SKILL); }
    // The UDP port a network game is hosted on and joined at by default.
    int networkPort() const { return get(Setting::NETWORK_PORT); }
    // The worms, their views' borders and the HUD in colours that people
    // with any of the common colour blindnesses tell apart, each head marked
    // with its worm's initial. Drawing only: the round is the same.
    bool colourBlindSafe() const { return on(Setting::COLOURS); }
    // Menu texts brighter and outlined, in place of the plain ones.
    bool highContrastMenus() const { return on(Setting::MENU_LOOK); }
    // player 0..3
    static Setting leftKey(int player);
    static Setting rightKey(int player);

    // The value this run started with, for a setting that takes effect at the
    // next start (the current value for the others).
    int inEffect(Setting setting) const;
    bool hdrInEffect() const { return inEffect(Setting::HDR) != 0; }
    // Marks the current values as those the run started with.
    void startRun();
    // A setting that takes effect at the next start differs from the one in effect.
    bool restartNeeded() const;

    // Fills every setting from the file; missing or malformed values take
    // their defaults, out-of-range ones are brought back into range and keys
    // the game cannot steer with fall back to free ones. Never fails. Each
    // line the next save would drop (not understood, out of range, a
    // comment, unknown) is logged with how to write it, and the next save
    // first keeps the file as <name>.bak; so is a file that could not be read whole.
    void load(const std::string& fileName);
    // The file loaded (FILE_NAME before any load).
    const std::string& fileName() const { return fileName_; }

    // Writes every setting to the loaded file, replacing it atomically (a
    // temporary file beside it, renamed over it; through a symbolic link,
    // beside the link's target). A failure is logged at WTF and said on
    // standard error; the reason goes to `error` when given.
    bool save(std::string* error = nullptr);
    bool save(const std::string& fileName, std::string* error = nullptr);
    // A value differs from the one last loaded or saved.
    bool changedSinceSave() const { return values_ != saved_; }

private:
    static int index(Setting setting) { return static_cast<int>(setting); }
    // Steering keys the game cannot use (reserved, not a key, a key held
    // twice) go back to their default or the first free key, with a warning.
    void repairKeys();
    // Logs every line of the file that the next save would not write back;
    // returns whether there is any.
    bool reportDroppedLines(const std::string& bytes) const;
    bool keepBackup(const std::string& target, std::string& error);

    std::array<int, SETTING_COUNT> values_{};
    std::array<int, SETTING_COUNT> atStart_{};
    std::array<int, SETTING_COUNT> saved_{};
    std::string fileName_ = settings::FILE_NAME;
    // The file as loaded must be kept as <name>.bak before it is replaced.
    bool backupNeeded_ = false;
};
