#include "screens/menuaction.h"

#include <cctype>

#include "res/keyslots.h"

namespace {

// One step of a setting that runs through lo..hi and wraps at both ends.
// The sum is taken in 64 bits: a hand-edited file can hold any int, the
// very ends of its range included.
int stepWrapped(int value, int step, int lo, int hi)
{
    const long long next = static_cast<long long>(value) + step;
    if (next < lo)
        return hi;
    if (next > hi)
        return lo;
    return static_cast<int>(next);
}

} // namespace

bool GotoMenuActionOrRestartApp::restartNeeded()
{
    return settings::resolution != settings::resolutionAtStart
        || settings::fullscreen != settings::fullscreenAtStart
        || settings::useHDR != settings::hdrAtStart;
}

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
} // namespace show

int ChangeValueAction::value() const { return setting_.flag ? int(*setting_.flag) : *setting_.number; }

void ChangeValueAction::step(int by)
{
    const bool stuckOff = setting_.canBeOn && !*setting_.canBeOn;
    const int value = stepWrapped(this->value(), by, setting_.lo, stuckOff ? setting_.lo : setting_.hi);
    if (setting_.flag)
        *setting_.flag = value != 0;
    else
        *setting_.number = value;
    if (changed_)
        changed_(value);
}

std::string show::key(std::string n)
{
    // SDL names the keypad's keys "[4]"; "keypad 4" reads better on a menu.
    if (n.size() > 2 && n.front() == '[' && n.back() == ']')
        n = "keypad " + n.substr(1, n.size() - 2);
    if (n.empty())
        return "?";
    n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

std::string RebindKeyAction::name(int key) const { return show::key(keyName_(key)); }

std::string RebindKeyAction::text() const
{
    switch (mode_) {
    case WAITING: return "press a key";
    case REFUSED: return refusal_;
    default: return name(keyslots::key(slot_));
    }
}

void RebindKeyAction::startWaiting()
{
    mode_ = WAITING;
    refusal_.clear();
}

bool RebindKeyAction::offer(int key)
{
    if (keyslots::reserved(key)) {
        mode_ = REFUSED;
        refusal_ = name(key) + " is the game's";
        return false;
    }
    const int holder = keyslots::holder(key, slot_);
    if (holder >= 0) {
        mode_ = REFUSED;
        refusal_ = name(key) + " is " + keyslots::describe(holder);
        return false;
    }
    keyslots::key(slot_) = key;
    mode_ = SHOWING;
    return true;
}
