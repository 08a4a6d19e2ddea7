// What a menu item does. Navigation actions only tell the Game what to do
// when the item is activated; a value action steps one setting in place (with
// wrap-around) and describes it for the item's text. The Game tells them apart
// by class and plays the sounds.
#pragma once

#include <functional>
#include <string>

#include "res/settings.h"

class State;

class MenuAction {
public:
    virtual ~MenuAction() = default;
    // Appended to the item's label.
    virtual std::string text() const { return std::string(); }
};

class StartAGameAction : public MenuAction {};

class ExitGameAction : public MenuAction {};

class GotoMenuAction : public MenuAction {
public:
    explicit GotoMenuAction(State* target) : target_(target) {}
    State* target() const { return target_; }

private:
    State* target_ = nullptr;
};

// "Back" while nothing that needs a new window changed, "Apply" (which ends
// the program with a restart request) once something did.
class GotoMenuActionOrRestartApp : public MenuAction {
public:
    explicit GotoMenuActionOrRestartApp(State* target) : target_(target) {}
    State* target() const { return target_; }
    std::string text() const override;
    // Resolution, full-screen mode or HDR differ from what this run started with.
    static bool restartNeeded();

private:
    State* target_ = nullptr;
};

// One setting a value item steps: an integer that runs through lo..hi and
// wraps at both ends, or a switch (a bool stepped as 0..1). `show` turns the
// value into the item's text.
struct ValueSetting {
    using Show = std::string (*)(int value);
    int* number = nullptr; // the setting, when it is an integer...
    bool* flag = nullptr;  // ...or when it is a switch
    int lo = 0;
    int hi = 1;
    Show show = nullptr;
    // A switch that cannot be on while this is false: every step turns it off.
    const bool* canBeOn = nullptr;
};

constexpr ValueSetting wrapped(int& value, int lo, int hi, ValueSetting::Show show)
{
    return {&value, nullptr, lo, hi, show, nullptr};
}
constexpr ValueSetting toggled(bool& value, ValueSetting::Show show, const bool* canBeOn = nullptr)
{
    return {nullptr, &value, 0, 1, show, canBeOn};
}

// How values read on the menu.
namespace show {
std::string decimal(int value);    // "3"
std::string tenths(int value);     // "7/10"
std::string onOff(int value);      // "on" / "off"
std::string resolution(int index); // "1280 x 1024", "?" outside the table
std::string fullscreen(int on);    // "Fullscreen" / "No fullscreen"
std::string blurQuality(int nice); // "nice" / "ugly"
std::string key(std::string sdlName); // "[4]" -> "Keypad 4", "a" -> "A", "" -> "?"
} // namespace show

// The settings the menus step, one line each.
namespace values {
inline constexpr ValueSetting resolution =
    wrapped(settings::resolution, 0, settings::RESOLUTION_COUNT - 1, show::resolution);
inline constexpr ValueSetting fullscreen = toggled(settings::fullscreen, show::fullscreen);
inline constexpr ValueSetting hdr = toggled(settings::useHDR, show::onOff);
inline constexpr ValueSetting postProcessing = toggled(settings::usePostProcessing, show::onOff);
inline constexpr ValueSetting gamma = wrapped(settings::gammaModifier, 0, settings::MAX_GAMMA_MODIFIER, show::tenths);
// Without a blur (it could not be created) the only quality left is "ugly".
inline constexpr ValueSetting blurQuality =
    toggled(settings::blurQuality, show::blurQuality, &settings::blurAvailable);
inline constexpr ValueSetting fxVolume = wrapped(settings::fxVolume, 0, settings::MAX_VOLUME, show::tenths);
inline constexpr ValueSetting musicVolume = wrapped(settings::musicVolume, 0, settings::MAX_VOLUME, show::tenths);
inline constexpr ValueSetting players = wrapped(settings::humans, 1, settings::MAX_HUMANS, show::decimal);
inline constexpr ValueSetting computers = wrapped(settings::computers, 0, settings::MAX_COMPUTERS, show::decimal);
inline constexpr ValueSetting hud = toggled(settings::hud, show::onOff);
} // namespace values

// Steps one setting: next() up, previous() down, both wrapping.
class ChangeValueAction : public MenuAction {
public:
    // `changed` runs after every step with the new value, for a setting that
    // takes effect at once (the music volume goes to the mixer).
    explicit ChangeValueAction(const ValueSetting& setting, std::function<void(int)> changed = {})
        : setting_(setting), changed_(std::move(changed))
    {
    }
    std::string text() const override { return setting_.show(value()); }
    void previous() { step(-1); }
    void next() { step(1); }

private:
    int value() const;
    void step(int by);

    ValueSetting setting_;
    std::function<void(int)> changed_;
};

// Goes back and saves the settings: the way out of a screen whose changes
// are kept at once (CONTROLS).
class GotoMenuSavingAction : public GotoMenuAction {
public:
    using GotoMenuAction::GotoMenuAction;
};

// One steering key on the CONTROLS screen. Activated, it waits for the next
// key; a key that another slot holds, or that the game keeps for itself, is
// refused and the item says why while it waits on.
class RebindKeyAction : public MenuAction {
public:
    // SDL's name of a key code.
    using KeyName = std::function<std::string(int key)>;

    RebindKeyAction(int slot, KeyName keyName) : slot_(slot), keyName_(std::move(keyName)) {}
    std::string text() const override;
    int slot() const { return slot_; }

    void startWaiting();
    void cancel() { mode_ = SHOWING; }
    bool waiting() const { return mode_ != SHOWING; }
    // Takes the key (and stops waiting), or refuses it; returns whether taken.
    bool offer(int key);

private:
    enum Mode { SHOWING, WAITING, REFUSED };

    std::string name(int key) const;

    int slot_ = 0;
    KeyName keyName_;
    Mode mode_ = SHOWING;
    std::string refusal_;
};
