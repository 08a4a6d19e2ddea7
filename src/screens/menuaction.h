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
    GotoMenuActionOrRestartApp(const Settings& settings, State* target) : settings_(settings), target_(target) {}
    State* target() const { return target_; }
    std::string text() const override;
    // Resolution, full-screen mode or HDR differ from what this run started with.
    bool restartNeeded() const { return settings_.restartNeeded(); }

private:
    const Settings& settings_;
    State* target_ = nullptr;
};

// How values read on the menu.
namespace show {
std::string decimal(int value);    // "3"
std::string tenths(int value);     // "7/10"
std::string onOff(int value);      // "on" / "off"
std::string resolution(int index); // "1280 x 1024", "?" outside the table
std::string fullscreen(int on);    // "Fullscreen" / "No fullscreen"
std::string blurQuality(int nice); // "nice" / "ugly"
std::string match(int choice);     // "classic" / "first to 3" / ...
std::string skill(int choice);     // "easy" / "normal" / "hard"
std::string key(std::string sdlName); // "[4]" -> "Keypad 4", "a" -> "A", "" -> "?"
} // namespace show

// Steps one setting through its row's range: next() up, previous() down,
// both wrapping.
class ChangeValueAction : public MenuAction {
public:
    // Whether the machine allows a switch to be on (a blur the driver could
    // not create): while it does not, the item shows the switch off and
    // stepping leaves the player's choice as it is.
    using CanBeOn = std::function<bool()>;

    // `changed` runs after every step with the new value, for a setting that
    // takes effect at once (the music volume goes to the mixer).
    ChangeValueAction(Settings& settings, Setting setting, std::function<void(int)> changed = {},
                      CanBeOn canBeOn = {})
        : settings_(settings), setting_(setting), changed_(std::move(changed)), canBeOn_(std::move(canBeOn))
    {
    }
    std::string text() const override;
    void previous() { step(-1); }
    void next() { step(1); }
    Setting setting() const { return setting_; }

private:
    bool stuckOff() const { return canBeOn_ && !canBeOn_(); }
    void step(int by);

    Settings& settings_;
    Setting setting_;
    std::function<void(int)> changed_;
    CanBeOn canBeOn_;
};

// One steering key on the CONTROLS screen. Activated, it waits for the next
// key; a key that another slot holds, or that the game keeps for itself, is
// refused and the item says why while it waits on.
class RebindKeyAction : public MenuAction {
public:
    // SDL's name of a key code.
    using KeyName = std::function<std::string(int key)>;

    RebindKeyAction(Settings& settings, int slot, KeyName keyName)
        : settings_(settings), slot_(slot), keyName_(std::move(keyName))
    {
    }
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

    Settings& settings_;
    int slot_ = 0;
    KeyName keyName_;
    Mode mode_ = SHOWING;
    std::string refusal_;
};
