// The process-wide SDL wrapper: starts SDL (timer, video, joysticks) on
// first use, owns the keyboard table and the joysticks, and shuts SDL down
// at process exit.
#pragma once

#include "sdl/joystick.h"
#include "sdl/keyboard.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Starting a sub-system and opening the window are tried this many times,
// this far apart, before the game gives up (about a second in all).
constexpr int DISPLAY_TRIES = 5;
constexpr uint32_t DISPLAY_RETRY_PAUSE_MS = 250;

class SDLError : public std::runtime_error {
public:
    explicit SDLError(const std::string& message) : std::runtime_error(message) {}
};

class SDL {
public:
    // Created on the first call; throws SDLError if SDL cannot start (a later
    // call tries again).
    static SDL& instance();

    SDL(const SDL&) = delete;
    SDL& operator=(const SDL&) = delete;

    SDLKeyboard& keyboard() { return keyboard_; }
    SDLJoystick& joystick(int index) { return *joysticks_.at(static_cast<size_t>(index)); }
    int joystickCount() const { return static_cast<int>(joysticks_.size()); }
    // Adds a pad after those opened at start and returns its number; events
    // pushed with that number move it. For tests, which have no hardware.
    int attachJoystick(std::unique_ptr<SDLJoystick> joystick);
    // Removes the last pad attached (nothing when there is none).
    void detachLastJoystick();
    // Does nothing if any of the requested sub-systems already runs; a
    // failed start is logged and tried again (DISPLAY_TRIES) before it throws.
    void initSubSystem(uint32_t flags);
    void quitSubSystem(uint32_t flags);
    // SDL's name of the key, or "".
    std::string keyName(int key) const;

protected:
    SDL();
    ~SDL();

private:
    SDLKeyboard keyboard_;
    std::vector<std::unique_ptr<SDLJoystick>> joysticks_;
};
