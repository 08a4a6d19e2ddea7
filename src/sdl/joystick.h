// One joystick opened at start, with the last state of its axes (-1..1) and
// buttons as the event loop reported them. Nothing in the game reads them
// yet; they are tracked so that a controller could be added.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

class SDLJoystick {
public:
    // Opens SDL joystick number index.
    explicit SDLJoystick(int index);
    virtual ~SDLJoystick();
    SDLJoystick(const SDLJoystick&) = delete;
    SDLJoystick& operator=(const SDLJoystick&) = delete;

    // Indices must lie within 0..count - 1.
    virtual bool button(int i) const { return buttons_.at(i); }
    virtual void setButton(int i, bool down) { buttons_.at(i) = down; }
    virtual void setAxis(int i, float value) { axes_.at(i) = value; }
    virtual float axis(int i) const { return axes_.at(i); }
    virtual int axisCount() const { return static_cast<int>(axes_.size()); }
    virtual int buttonCount() const { return static_cast<int>(buttons_.size()); }
    virtual const std::string& name() const { return name_; }

    int index() const { return index_; }

private:
    SDL_Joystick* handle_ = nullptr;
    int index_ = 0;
    std::vector<bool> buttons_;
    std::vector<float> axes_;
    std::string name_;
};
