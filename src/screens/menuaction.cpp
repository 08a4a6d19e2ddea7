/*
 * Turns stored setting values into menu words and changes them in place through Settings.
 * ChangeValueAction steps a number and has show::value word it according to the setting's row.
 * RebindKeyAction is a small state machine: startWaiting opens it, offer takes or refuses a key,
 * and text follows the mode.
 */
#include "screens/menuaction.h"

#include <cctype>

#include "res/keyslots.h"

namespace {

// One step of a setting that runs through lo..hi and wraps at both ends.
// The sum is taken in 64 bits: a hand-edited file can hold any int, the
// very ends of its range included.
int stepWrapped(int value, int step, int lo, int hi)
{
    // With lo 0 and hi 2, stepping up from 2 gives 3 and wraps to 0, and stepping down from 0
    // gives -1 and wraps to 2. A stored 50 stepped down gives 49, still above hi, so it lands on 0
    // and is back in range after one step.
    const long long next = static_cast<long long>(value) + step;
    if (next < lo)
        return hi;
    if (next > hi)
        return lo;
    return static_cast<int>(next);
}

} // namespace

std::string GotoMenuActionOrRestartApp::text() const { return restartNeeded() ? "Apply" : "Back"; }

namespace show {
std::string decimal(int value) { return std::to_string(value); }
std::string tenths(int value) { return std::to_string(value) + "/10"; }
std::string onOff(int value) { return value ? "on" : "off"; }
std::string resolution(int index)
{
    if (index < 0 || index >= settings::RESOLUTION_COUNT)
        return "?";
    return settings::RESOLUTIONS[index].label;
}
std::string fullscreen(int on) { return on ? "Fullscreen" : "No fullscreen"; }
std::string blurQuality(int nice) { return nice ? "nice" : "ugly"; }
std::string match(int choice)
{
    // Choice 0 is the classic game, so the table is read from index 1 on.
    if (choice <= 0 || choice >= settings::MATCH_CHOICES)
        return "classic";
    return "first to " + std::to_string(settings::MATCH_WINS[choice]);
}

std::string skill(int choice)
{
    static const char* const WORDS[settings::SKILL_CHOICES] = {"easy", "normal", "hard"};
    return choice >= 0 && choice < settings::SKILL_CHOICES ? WORDS[choice] : "normal";
}

std::string value(const SettingRow& row, int v)
{
    switch (row.shown) {
    case SettingRow::DECIMAL: return decimal(v);
    case SettingRow::TENTHS: return tenths(v);
    case SettingRow::ON_OFF: return onOff(v);
    case SettingRow::RESOLUTION_LABEL: return resolution(v);
    case SettingRow::FULLSCREEN_WORDS: return fullscreen(v);
    case SettingRow::NICE_UGLY: return blurQuality(v);
    case SettingRow::PALETTE_WORDS: return v ? "colour-blind safe" : "standard";
    case SettingRow::MENU_LOOK_WORDS: return v ? "high contrast" : "standard";
    case SettingRow::MATCH_WORDS: return match(v);
    case SettingRow::SKILL_WORDS: return skill(v);
    // These two kinds have no words here and fall through to the plain number.
    case SettingRow::KEY_NAME:
    case SettingRow::NOT_SHOWN: break;
    }
    return decimal(v);
}
} // namespace show

std::string ChangeValueAction::text() const
{
    const SettingRow& row = settingRow(setting_);
    // Shows the row's lowest value while the switch cannot be on, without touching the stored
    // choice.
    return show::value(row, stuckOff() ? row.lo : settings_.get(setting_));
}

void ChangeValueAction::step(int by)
{
    // The player's choice stays as it is while the machine cannot honour it.
    if (stuckOff())
        return;
    const SettingRow& row = settingRow(setting_);
    // The lower end comes from the settings, not from row.lo, so a step down wraps to row.hi as
    // soon as it would pass the lowest value on offer.
    settings_.set(setting_, stepWrapped(settings_.get(setting_), by, settings_.lowestOffered(setting_), row.hi));
    // The value is read back after set(), so the callback gets what the settings now hold.
    if (changed_)
        changed_(settings_.get(setting_));
}

std::string show::key(std::string n)
{
    // SDL names the keypad's keys "[4]"; "keypad 4" reads better on a menu.
    if (n.size() > 2 && n.front() == '[' && n.back() == ']')
        n = "keypad " + n.substr(1, n.size() - 2);
    if (n.empty())
        return "?";
    // The empty name has returned by now, so n[0] exists. The cast matters because toupper is
    // undefined for negative char values, which bytes beyond ASCII can be.
    n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

std::string RebindKeyAction::name(int key) const { return show::key(keyName_(key)); }

std::string RebindKeyAction::text() const
{
    switch (mode_) {
    case WAITING: return "press a key";
    case REFUSED: return refusal_;
    default: return name(settings_.get(keyslots::setting(slot_)));
    }
}

void RebindKeyAction::startWaiting()
{
    mode_ = WAITING;
    refusal_.clear();
}

// Both checks come before set(), so a refused key leaves the setting untouched. REFUSED still
// counts as waiting(), so another key can be offered straight away without a new startWaiting.
bool RebindKeyAction::offer(int key)
{
    if (keyslots::reserved(key)) {
        mode_ = REFUSED;
        refusal_ = name(key) + " is the game's";
        return false;
    }
    const int holder = keyslots::holder(settings_, key, slot_);
    if (holder >= 0) {
        mode_ = REFUSED;
        refusal_ = name(key) + " is " + keyslots::describe(holder);
        return false;
    }
    settings_.set(keyslots::setting(slot_), key);
    mode_ = SHOWING;
    return true;
}
