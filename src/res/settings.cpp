/*
 * Carries the player's settings between the ini file and the Settings object, with the ROWS table
 * deciding names, defaults and ranges for both directions. Loading starts from the defaults,
 * passes each readable value through set(), repairs the steering keys, and then compares the
 * file's lines with what a save would write. A difference raises backupNeeded_, which makes the
 * next save copy the old file to .bak before replacing it. Saving writes a temporary file and
 * renames it over the target, so a failure before the rename leaves the old file as it was.
 */
#include "res/settings.h"

#include "core/format.h"
#include "core/inifile.h"
#include "core/logger.h"
#include "core/textfile.h"
#include "res/keyslots.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

// The resolution setting is stored as an index into this table, so reordering the entries changes
// what existing files mean. Entry 0 must stay the automatic one, because
// largestFittingResolution() starts its search at 1.
const Resolution RESOLUTIONS[RESOLUTION_COUNT] = {
    {"Auto res.", -1, -1},      {"640 x 480", 640, 480},     {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768},  {"1280 x 720", 1280, 720},   {"1280 x 800", 1280, 800},
    {"1280 x 1024", 1280, 1024}, {"1368 x 768", 1368, 768},  {"1440 x 900", 1440, 900},
    {"1600 x 1200", 1600, 1200}, {"1680 x 1050", 1680, 1050}, {"1920 x 1080", 1920, 1080},
    {"1920 x 1200", 1920, 1200},
};

// MAX_GAMMA_MODIFIER is the last index here, so each value the GAMMA row admits is a valid index:
// 0 picks 0.5 and 10 picks 1.5.
const float GAMMAS[GAMMA_COUNT] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};



// Both sides must fit, and the largest area among those wins. A 1366 x 768 desktop rules out 1368
// x 768 by its width and 1280 x 800 by its height; 1280 x 720 (921600 pixels) then beats 1024 x
// 768 (786432), so the result is 4.
int largestFittingResolution(int desktopWidth, int desktopHeight)
{
    int best = 1;
    long long bestArea = 0;
    for (int i = 1; i < RESOLUTION_COUNT; ++i) {
        const Resolution& r = RESOLUTIONS[i];
        const long long area = static_cast<long long>(r.width) * r.height;
        if (r.width <= desktopWidth && r.height <= desktopHeight && area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

} // namespace settings

namespace {

using Row = SettingRow;
// Key code 0 is SDL's unknown key and SDLK_LAST is one past the last key, so neither counts as a
// key. set() does not apply these bounds; repairKeys() does.
constexpr int KEY_LO = 1;
constexpr int KEY_HI = SDLK_LAST - 1;

// The rows must stand in the order of the Setting enum, because settingRow() uses the enum value
// as the index. A Setting added without a row would leave a zero-filled entry at the end, with
// null section and key pointers that the loops below would read.
const std::array<SettingRow, SETTING_COUNT> ROWS = {{
    // The four sections of the original file, in its order...
    {Setting::RESOLUTION, "graphics", "resolution", Row::CHOICE, 0, 0, settings::RESOLUTION_COUNT - 1, true, "",
     Row::RESOLUTION_LABEL},
    {Setting::FULLSCREEN, "graphics", "fullscreen", Row::SWITCH, 1, 0, 1, true, "", Row::FULLSCREEN_WORDS},
    {Setting::POST_PROCESSING, "graphics", "usePostProcessing", Row::SWITCH, 1, 0, 1, false, "Post-FX: ", Row::ON_OFF},
    {Setting::HDR, "graphics", "useHDR", Row::SWITCH, 1, 0, 1, true, "HDR: ", Row::ON_OFF},
    {Setting::BLUR_QUALITY, "graphics", "blurQuality", Row::SWITCH, 1, 0, 1, false, "Blur: ", Row::NICE_UGLY},
    {Setting::GAMMA, "graphics", "gammaModifier", Row::NUMBER, 2, 0, settings::MAX_GAMMA_MODIFIER, false, "Gamma: ",
     Row::TENTHS},
    {Setting::MUSIC_VOLUME, "sound", "music", Row::NUMBER, 7, 0, settings::MAX_VOLUME, false, "Vol. Mus. ", Row::TENTHS},
    {Setting::FX_VOLUME, "sound", "soundfx", Row::NUMBER, 7, 0, settings::MAX_VOLUME, false, "Vol. FX ", Row::TENTHS},
    {Setting::HUMANS, "game", "humans", Row::NUMBER, 2, 1, settings::MAX_HUMANS, false, "Players: ", Row::DECIMAL},
    // Kept in the file, read by nothing.
    {Setting::IA, "game", "ia", Row::NUMBER, 3, INT_MIN, INT_MAX, false, "", Row::NOT_SHOWN},
    // The arrows, A and D, J and L, keypad 4 and 6.
    {Setting::LEFT_KEY_1, "controls", "player0left", Row::KEY, SDLK_LEFT, KEY_LO, KEY_HI, false, "Player 1 left: ",
     Row::KEY_NAME},
    {Setting::RIGHT_KEY_1, "controls", "player0right", Row::KEY, SDLK_RIGHT, KEY_LO, KEY_HI, false, "Player 1 right: ",
     Row::KEY_NAME},
    {Setting::LEFT_KEY_2, "controls", "player1left", Row::KEY, SDLK_a, KEY_LO, KEY_HI, false, "Player 2 left: ",
     Row::KEY_NAME},
    {Setting::RIGHT_KEY_2, "controls", "player1right", Row::KEY, SDLK_d, KEY_LO, KEY_HI, false, "Player 2 right: ",
     Row::KEY_NAME},
    {Setting::LEFT_KEY_3, "controls", "player2left", Row::KEY, SDLK_j, KEY_LO, KEY_HI, false, "Player 3 left: ",
     Row::KEY_NAME},
    {Setting::RIGHT_KEY_3, "controls", "player2right", Row::KEY, SDLK_l, KEY_LO, KEY_HI, false, "Player 3 right: ",
     Row::KEY_NAME},
    {Setting::LEFT_KEY_4, "controls", "player3left", Row::KEY, SDLK_KP4, KEY_LO, KEY_HI, false, "Player 4 left: ",
     Row::KEY_NAME},
    {Setting::RIGHT_KEY_4, "controls", "player3right", Row::KEY, SDLK_KP6, KEY_LO, KEY_HI, false, "Player 4 right: ",
     Row::KEY_NAME},
    // ...then our own, which a file without them reads as off.
    {Setting::COMPUTERS, "match", "computers", Row::NUMBER, 0, 0, settings::MAX_COMPUTERS, false, "Computers: ",
     Row::DECIMAL},
    {Setting::HUD, "match", "hud", Row::SWITCH, 0, 0, 1, false, "HUD: ", Row::ON_OFF},
    // An index into MATCH_WINS: 0 classic, 1..3 first to 3, 5 or 10 wins.
    {Setting::MATCH, "match", "match", Row::CHOICE, 0, 0, settings::MATCH_CHOICES - 1, false, "Match: ",
     Row::MATCH_WORDS},
    {Setting::SKILL, "match", "skill", Row::CHOICE, settings::NORMAL_SKILL, 0, settings::SKILL_CHOICES - 1, false,
     "Skill: ", Row::SKILL_WORDS},
    {Setting::NETWORK_PORT, "network", "port", Row::NUMBER, 27960, 1, 65535, false, "", Row::NOT_SHOWN},
    // 0 is the standard look; a number, so that further looks can follow.
    {Setting::COLOURS, "accessibility", "colours", Row::NUMBER, 0, 0, 1, false, "Colours: ", Row::PALETTE_WORDS},
    {Setting::MENU_LOOK, "accessibility", "menus", Row::NUMBER, 0, 0, 1, false, "Menus: ", Row::MENU_LOOK_WORDS},
}};

void warn(const std::string& message) { FileLogger::instance().log(Logger::WTF, message); }

// The exact text a save writes. reportDroppedLines() compares the file's values with it character
// by character, so a change of spelling here makes lines of existing files count as dropped.
std::string valueText(const SettingRow& row, int value)
{
    if (row.kind == SettingRow::SWITCH)
        return value ? "true" : "false";
    return std::to_string(value);
}

// Worded to fit inside the sentences dropReason() builds; for the music volume it gives "a whole
// number from 0 to 10".
std::string rangeText(const SettingRow& row)
{
    if (row.kind == SettingRow::SWITCH)
        return "true or false";
    if (row.kind == SettingRow::KEY)
        return "a steering key's code that no other turn uses (the CONTROLS screen sets them)";
    return strFormat("a whole number from %d to %d", row.lo, row.hi);
}

// The raw value as the file's strict parser reads it, before any range applies.
bool readValue(const IniFile& ini, const SettingRow& row, int& value)
{
    // Just the two lower-case words are accepted; "1" or "True" leaves the setting at its default.
    if (row.kind == SettingRow::SWITCH) {
        const std::string text = ini.value(row.section, row.key);
        if (text != "true" && text != "false")
            return false;
        value = text == "true";
        return true;
    }
    constexpr int MISSING = INT_MIN;
    // This overwrites value even when the function goes on to return false, so a caller may use it
    // only after true.
    value = ini.getInt(row.section, row.key, MISSING);
    if (value != MISSING)
        return true;
    // INT_MIN itself may be written in the file.
    return ini.getInt(row.section, row.key, 0) == MISSING;
}

// The match is exact, including case and blanks; null means that no setting has this name in this
// section.
const SettingRow* rowOf(std::string_view section, std::string_view key)
{
    for (const SettingRow& row : ROWS)
        if (section == row.section && key == row.key)
            return &row;
    return nullptr;
}

bool knownSection(std::string_view section)
{
    return std::any_of(ROWS.begin(), ROWS.end(), [&](const SettingRow& row) { return section == row.section; });
}

// Whether the strict parser reads the text as a value of the row's kind.
bool readsAs(const SettingRow& row, std::string_view text)
{
    if (row.kind == SettingRow::SWITCH)
        return text == "true" || text == "false";
    // The text is read twice with different fallbacks. "7" gives 7 both times, while text the
    // parser refuses gives 0 and then 1, so the results differ.
    const IniFile ini = IniFile::fromText("[s]\nk=" + std::string(text) + "\n");
    return ini.getInt("s", "k", 0) == ini.getInt("s", "k", 1);
}

// Why the save drops a line the player wrote, and how to write it instead.
std::string dropReason(const IniLine& line, const SettingRow* row, int usedValue, bool lastOfKey)
{
    // The checks go from the general to the particular: kind of line, section, key, form of the
    // value, repetition. Past the key check row is not null, which the later messages rely on.
    switch (line.kind) {
    case IniLine::COMMENT: return "comments are not kept";
    case IniLine::SECTION: return "no such section";
    case IniLine::STRAY: return "not understood: write key=value, without spaces, under a [section]";
    default: break;
    }
    if (!knownSection(line.section))
        return strFormat("no section [%s] is read", std::string(line.section).c_str());
    if (!row) {
        // "music = 3": the key would be "music ".
        std::string_view key = line.key;
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.remove_suffix(1);
        std::string_view value = line.value;
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        // The trimming serves the advice alone. For "music = 3" under [sound] it finds the row and
        // suggests music=3, but the line itself stays unread.
        if (const SettingRow* near = rowOf(line.section, key))
            return strFormat("not understood: write it as %s=%s (key=value, no spaces)", near->key,
                             std::string(value).c_str());
        return "no such setting";
    }
    const std::string used = valueText(*row, usedValue);
    if (!readsAs(*row, line.value))
        return strFormat("not understood: write %s=VALUE, VALUE %s and nothing else on the line (key=value, no "
                         "spaces); %s is used",
                         row->key, rangeText(*row).c_str(), used.c_str());
    // The text reads as a value and no later line replaces it, so the value was changed on
    // loading: music=12 is reported with 10 as the value used.
    if (lastOfKey)
        return strFormat("out of range (%s): %s is used", rangeText(*row).c_str(), used.c_str());
    return strFormat("%s is set again further down", row->key);
}

// The rename must not reach the disk before the new text does, or a power
// cut could still leave an empty file behind.
void syncToDisk(const std::string& fileName)
{
    // The file is opened again by name because its writer has already closed it. This is a best
    // effort: a failure is not reported and the caller goes on to the rename.
    const int fd = ::open(fileName.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Keeps the final slash, so a file name can be appended directly: "/home/a/x.ini" gives
// "/home/a/", and a bare "x.ini" gives an empty string.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a save must write: a symbolic link's target (dotfiles kept
// elsewhere), followed through a chain of links, so that the link stays.
std::string followLinks(const std::string& fileName)
{
    std::string path = fileName;
    // The limit ends the walk when links point at each other in a circle.
    for (int hop = 0; hop < 40; ++hop) {
        char target[4096];
        // readlink() adds no terminating zero, so the length is what delimits the target. It fails
        // on an ordinary or absent file, which is how the chain normally ends.
        const ssize_t length = ::readlink(path.c_str(), target, sizeof(target) - 1);
        if (length <= 0)
            return path;
        const std::string next(target, static_cast<size_t>(length));
        // A relative target counts from the link's own folder, not from the working directory:
        // /home/a/x.ini pointing to ../b/x.ini becomes /home/a/../b/x.ini.
        path = next[0] == '/' ? next : folderOf(path) + next;
    }
    return path;
}

// A file that is absent or not read to its end never counts as the same, so keepBackup() then
// makes a new copy.
bool sameContent(const std::string& a, const std::string& b)
{
    TextRead outA = TextRead::NOT_OPENED;
    TextRead outB = TextRead::NOT_OPENED;
    const std::string bytesA = readTextBytes(a, static_cast<size_t>(-1), &outA);
    const std::string bytesB = readTextBytes(b, static_cast<size_t>(-1), &outB);
    return outA == TextRead::WHOLE && outB == TextRead::WHOLE && bytesA == bytesB;
}

// Copies the whole file (whatever its size) to `to`, written beside it and
// renamed into place.
bool copyFile(const std::string& from, const std::string& to, std::string& error)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        error = strFormat("Cannot read %s: %s", from.c_str(), std::strerror(errno));
        return false;
    }
    // For a backup this is <name>.bak.tmp, which must differ from the <name>.tmp that save() has
    // already filled and is about to rename.
    const std::string temporary = to + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        error = strFormat("Cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    // Holds the errno of the first failure, taken at once because later calls may change errno; 0
    // means that all went well so far.
    int failure = 0;
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
        if (std::fwrite(buffer, 1, got, out) != got) {
            failure = errno;
            break;
        }
    // A read error also ends the loop above, just like the end of the file. EIO stands in when
    // errno is 0, so that the failure is not taken for success.
    if (std::ferror(in) && failure == 0)
        failure = errno ? errno : EIO;
    std::fclose(in);
    // Closing writes out what is still buffered, so a full disk may show up only here.
    if (std::fclose(out) != 0 && failure == 0)
        failure = errno;
    if (failure == 0) {
        syncToDisk(temporary);
        if (std::rename(temporary.c_str(), to.c_str()) == 0)
            return true;
        failure = errno;
    }
    // On failure the partial copy goes away, and an earlier file at `to` is left as it was.
    std::remove(temporary.c_str());
    error = strFormat("Cannot keep %s as %s: %s", from.c_str(), to.c_str(), std::strerror(failure));
    return false;
}

// Without a log file (a read-only folder) the log is not seen: standard
// error says it too.
void reportNotSaved(const std::string& error)
{
    std::fprintf(stderr, "Orbivex: settings not saved: %s\n", error.c_str());
}

} // namespace

// Setting::COUNT is not a setting and must not be passed: it would index one past the last row.
const SettingRow& settingRow(Setting setting) { return ROWS[static_cast<size_t>(setting)]; }

const std::array<SettingRow, SETTING_COUNT>& settingRows() { return ROWS; }

// All three arrays start out equal, so a new object reports neither unsaved changes nor a need to
// restart.
Settings::Settings()
{
    for (const SettingRow& row : ROWS)
        values_[index(row.setting)] = row.defaultValue;
    atStart_ = values_;
    saved_ = values_;
}

// A number has a nearest valid value, so a volume of 12 becomes 10. For an index into a table the
// nearest entry means nothing, so a resolution of 20 becomes the default 0. Keys are stored
// unchecked, and since repairKeys() runs only from load(), other callers must pass a key that is
// usable and free.
void Settings::set(Setting setting, int value)
{
    const SettingRow& row = settingRow(setting);
    if (row.kind == SettingRow::CHOICE && (value < row.lo || value > row.hi))
        value = row.defaultValue;
    // A key is checked against the others by repairKeys().
    values_[index(setting)] = row.kind == SettingRow::KEY ? value : std::clamp(value, row.lo, row.hi);
}

// This limits what is offered, not what is stored: set() accepts one human even when no computer
// plays.
int Settings::lowestOffered(Setting setting) const
{
    if (setting == Setting::HUMANS && computers() == 0)
        return 2;
    return settingRow(setting).lo;
}

// Left and right keys alternate in the enum, so player 2 gives LEFT_KEY_1 + 4, which is
// LEFT_KEY_3. The player is not checked; 4 would land on COMPUTERS.
Setting Settings::leftKey(int player) { return static_cast<Setting>(index(Setting::LEFT_KEY_1) + 2 * player); }

Setting Settings::rightKey(int player) { return static_cast<Setting>(index(Setting::RIGHT_KEY_1) + 2 * player); }

int Settings::inEffect(Setting setting) const
{
    return settingRow(setting).atNextStart ? atStart_[index(setting)] : get(setting);
}

// load() does not touch atStart_, so this has to be called after it. Until then the values in
// effect are the constructor's defaults, and a file with another resolution would look like a
// change that needs a restart.
void Settings::startRun() { atStart_ = values_; }

// Compares values rather than remembering edits, so setting a value back to the one in effect
// clears the need.
bool Settings::restartNeeded() const
{
    return std::any_of(ROWS.begin(), ROWS.end(),
                       [this](const SettingRow& row) { return row.atNextStart && inEffect(row.setting) != get(row.setting); });
}

void Settings::repairKeys()
{
    // Slots in the file's order: of two slots holding one key the first keeps it.
    auto heldBefore = [this](int key, int slot) {
        for (int other = 0; other < slot; ++other)
            if (get(keyslots::setting(other)) == key)
                return true;
        return false;
    };
    auto usable = [](int key) { return key >= KEY_LO && key <= KEY_HI && !keyslots::reserved(key); };
    // Going upwards matters: the earlier slots have been repaired by the time a later one is
    // compared with them. If players 1 and 2 both steer left with A, player 1 keeps it; player 2's
    // default is also A and is held, so a spare key is taken.
    for (int slot = 0; slot < keyslots::COUNT; ++slot) {
        const Setting setting = keyslots::setting(slot);
        const int key = get(setting);
        if (usable(key) && !heldBefore(key, slot))
            continue;
        // The default when no slot holds it, else the first free letter,
        // digit or keypad key.
        int replacement = settingRow(setting).defaultValue;
        // Each pass tests the replacement picked by the pass before, beginning with the default; a
        // negative holder means that the key is free.
        for (int candidate : keyslots::spareKeys()) {
            if (keyslots::holder(*this, replacement, slot) < 0)
                break;
            replacement = candidate;
        }
        values_[index(setting)] = replacement;
        warn(strFormat("%s: %s=%d is not a key %s can steer with (%s): %d is used", fileName_.c_str(),
                       settingRow(setting).key, key, keyslots::describe(slot).c_str(),
                       usable(key) ? "an earlier turn uses it" : "not a key, or one the game needs", replacement));
    }
}

void Settings::load(const std::string& fileName)
{
    fileName_ = fileName;
    // Without this reset, a second load would keep the previous file's values for the settings the
    // new file lacks.
    for (const SettingRow& row : ROWS)
        values_[index(row.setting)] = row.defaultValue;
    TextRead outcome = TextRead::WHOLE;
    const std::string bytes = readTextBytes(fileName, IniFile::MAX_FILE_SIZE, &outcome);
    const IniFile ini = IniFile::fromText(bytes);
    for (const SettingRow& row : ROWS) {
        int value = row.defaultValue;
        if (readValue(ini, row, value))
            set(row.setting, value);
    }
    // Must come after all the values are in, since keys are judged against each other, and before
    // reportDroppedLines(), which compares the file with the final values.
    repairKeys();

    struct stat info = {};
    // A file that does not exist is not read whole either. The check for a regular file keeps a
    // first run from warning about it and asking for a backup.
    const bool cutShort = outcome != TextRead::WHOLE && ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (cutShort)
        warn(strFormat("%s could not be read whole: the settings read from it are used and the file is kept as %s.bak",
                       fileName.c_str(), fileName.c_str()));
    // reportDroppedLines() stands first because || would skip it, and its log lines, if cutShort
    // were tested before it.
    backupNeeded_ = reportDroppedLines(bytes) || cutShort;
    // Taken after the repairs, so values corrected on loading do not count as unsaved changes.
    saved_ = values_;
}

bool Settings::reportDroppedLines(const std::string& bytes) const
{
    // A line each for a hand edit; a file of garbage must not fill the log.
    constexpr int MOST_NAMED = 20;
    int dropped = 0;
    // The last line of each key is the one read; an earlier one is dropped.
    std::vector<std::pair<std::string, int>> lastLine; // "section/key", line number
    // A separate first pass, because whether a line is overridden is known only once the whole
    // file has been seen.
    IniFile::forEachLine(bytes, [&](const IniLine& line) {
        if (line.kind != IniLine::ENTRY)
            return;
        const std::string name = std::string(line.section) + "/" + std::string(line.key);
        auto found = std::find_if(lastLine.begin(), lastLine.end(), [&](const auto& l) { return l.first == name; });
        if (found == lastLine.end())
            lastLine.emplace_back(name, line.number);
        else
            found->second = line.number;
    });
    // Lines that are not entries are not in the list and fall through to true.
    auto isLastOfKey = [&](const IniLine& line) {
        const std::string name = std::string(line.section) + "/" + std::string(line.key);
        for (const auto& l : lastLine)
            if (l.first == name)
                return l.second == line.number;
        return true;
    };
    IniFile::forEachLine(bytes, [&](const IniLine& line) {
        const SettingRow* row = line.kind == IniLine::ENTRY ? rowOf(line.section, line.key) : nullptr;
        // A line is kept when a save would write the same value. With music=3 and later music=5,
        // the first line is dropped and the second kept; an earlier line that repeats the final
        // value loses nothing and passes too.
        const bool kept = line.kind == IniLine::BLANK || (line.kind == IniLine::SECTION && knownSection(line.section))
                          || (row && line.value == valueText(*row, get(row->setting)));
        // The count goes up only for lines not kept, and it goes on past the limit: 25 dropped
        // lines give 20 messages and then "5 more lines".
        if (kept || ++dropped > MOST_NAMED)
            return;
        const std::string reason = dropReason(line, row, row ? get(row->setting) : 0, isLastOfKey(line));
        warn(strFormat("%s line %d \"%s\": %s. The file as written is kept in %s.bak", fileName_.c_str(), line.number,
                       std::string(line.text).c_str(), reason.c_str(), fileName_.c_str()));
    });
    if (dropped > MOST_NAMED)
        warn(strFormat("%s: %d more lines are not read, kept in %s.bak too", fileName_.c_str(), dropped - MOST_NAMED,
                       fileName_.c_str()));
    return dropped > 0;
}

bool Settings::keepBackup(const std::string& target, std::string& error)
{
    const std::string backup = target + ".bak";
    // Once only: a backup of the same bytes is there already.
    if (sameContent(target, backup))
        return true;
    if (!copyFile(target, backup, error)) {
        warn(error);
        return false;
    }
    warn(strFormat("The old %s is kept as %s", target.c_str(), backup.c_str()));
    return true;
}

bool Settings::save(std::string* error) { return save(fileName_, error); }

bool Settings::save(const std::string& fileName, std::string* error)
{
    IniFile ini;
    // The file is built from the table alone, which is why comments and unknown lines do not
    // survive a save.
    for (const SettingRow& row : ROWS)
        ini.set(row.section, row.key, valueText(row, get(row.setting)));

    // Resolved before the temporary name is formed, so that the temporary file lies in the
    // target's own folder: rename() cannot cross file systems, and renaming onto the link would
    // replace the link.
    const std::string target = followLinks(fileName);
    // A crash in the middle of writing must never leave a truncated file:
    // the new text goes to a file beside it, which then replaces it at once.
    const std::string temporary = target + ".tmp";
    std::string failure;
    bool done = ini.save(temporary, &failure);
    if (done) {
        syncToDisk(temporary);
        struct stat info = {};
        // The backup is made once the new text is complete, but before the rename takes the old
        // file away. With no regular file at the target there is nothing to keep.
        if (backupNeeded_ && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            done = keepBackup(target, failure);
        // Skipped when the backup failed, so the player's file is not replaced without its copy.
        if (done && std::rename(temporary.c_str(), target.c_str()) != 0) {
            failure = strFormat("Cannot replace %s: %s", target.c_str(), std::strerror(errno));
            warn(failure);
            done = false;
        }
    }
    // backupNeeded_ and saved_ are left as they were, so the changes still count as unsaved and a
    // later save tries the backup again.
    if (!done) {
        std::remove(temporary.c_str());
        reportNotSaved(failure);
        if (error)
            *error = failure;
        return false;
    }
    // The target now holds just what this function wrote, so the next save has nothing of the
    // player's to keep.
    backupNeeded_ = false;
    saved_ = values_;
    return true;
}
