/*
 * Merges the stick, hat and buttons of a pad into four independent flags, reading each part only
 * after checking that the pad has it.
 */
#include "sdl/gamepad.h"

#include <SDL.h>

#include "sdl/joystick.h"

namespace gamepad {

namespace {

constexpr int DPAD_UP_BUTTON = 13;
constexpr int DPAD_DOWN_BUTTON = 14;
constexpr int DPAD_LEFT_BUTTON = 15;
constexpr int DPAD_RIGHT_BUTTON = 16;

// A missing axis rests at 0, because axis() throws for an index past the end.
float axisOrRest(const SDLJoystick& pad, int i) { return i < pad.axisCount() ? pad.axis(i) : 0.0f; }

bool buttonDown(const SDLJoystick& pad, int i) { return i < pad.buttonCount() && pad.button(i); }

} // namespace

Directions directions(const SDLJoystick& pad)
{
    const float x = axisOrRest(pad, 0);
    const float y = axisOrRest(pad, 1); // SDL's y grows downwards
    const uint8_t hat = pad.hatCount() > 0 ? pad.hat(0) : static_cast<uint8_t>(SDL_HAT_CENTERED);
    Directions d;
    // Opposite flags can both be set: x = -0.5 with the hat to the right gives left and right.
    d.left = x < -DEAD_ZONE || (hat & SDL_HAT_LEFT) || buttonDown(pad, DPAD_LEFT_BUTTON);
    d.right = x > DEAD_ZONE || (hat & SDL_HAT_RIGHT) || buttonDown(pad, DPAD_RIGHT_BUTTON);
    d.up = y < -DEAD_ZONE || (hat & SDL_HAT_UP) || buttonDown(pad, DPAD_UP_BUTTON);
    d.down = y > DEAD_ZONE || (hat & SDL_HAT_DOWN) || buttonDown(pad, DPAD_DOWN_BUTTON);
    return d;
}

} // namespace gamepad
