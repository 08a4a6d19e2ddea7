// One joystick opened at start, with the last state of its axes (-1..1),
// buttons and hats as the event loop reported them. The worms and the menus
// read it through sdl/gamepad.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class SDLJoystick {
public:
    // Opens SDL joystick number index.
    explicit SDLJoystick(int index);
    // A pad that no device backs: only events pushed into SDL's queue move
    // it. It lets a test play with a gamepad on a machine that has none.
    SDLJoystick(const std::string& name, int axes, int buttons, int hats);
    ~SDLJoystick();
    SDLJoystick(const SDLJoystick&) = delete;
    SDLJoystick& operator=(const SDLJoystick&) = delete;

    // Indices must lie within 0..count - 1.
    bool button(int i) const { return buttons_.at(i); }
    void setButton(int i, bool down) { buttons_.at(i) = down; }
    void setAxis(int i, float value) { axes_.at(i) = value; }
    float axis(int i) const { return axes_.at(i); }
    // SDL_HAT_* bits.
    uint8_t hat(int i) const { return hats_.at(i); }
    void setHat(int i, uint8_t value) { hats_.at(i) = value; }
    int axisCount() const { return static_cast<int>(axes_.size()); }
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    int hatCount() const { return static_cast<int>(hats_.size()); }
    const std::string& name() const { return name_; }

    int index() const { return index_; }

private:
    SDL_Joystick* handle_ = nullptr;
    int index_ = 0;
    std::vector<bool> buttons_;
    std::vector<float> axes_;
    std::vector<uint8_t> hats_;
    std::string name_;
};
