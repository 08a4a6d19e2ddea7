/*
 * Checks how the stick, hat and d-pad buttons of a simulated pad turn into four direction flags.
 * Each table case builds an SDLJoystick of a given shape, sets its input by hand and compares what
 * gamepad::directions reads from it. A second test pushes the stick and the hat opposite ways and
 * expects both flags to be set.
 */
#include "sdl/gamepad.h"

#include "sdl/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// One pad shape, the input on it and the flags it must give; value counts only when axis is 0 or
// more.
struct PadCase {
    std::string what;
    int axes;     // of the pad
    int buttons;  // of the pad
    int hats;     // of the pad
    int axis;     // moved, or -1
    float value;
    int button;   // held, or -1
    uint8_t hat;  // of hat 0, when the pad has one
    gamepad::Directions expected;
};

gamepad::Directions dir(bool left, bool right, bool up, bool down) { return {left, right, up, down}; }

TEST(Gamepad, EveryFormOfStickAndDpadPointsTheWayItIsPushed)
{
    // On axis 0 the rows want nothing at -0.3 but a direction at 0.5, so the dead zone must end
    // between those sizes. On the 17-button pad without a hat, buttons 13, 14, 15 and 16 are up,
    // down, left and right, while button 0 is no direction.
    const PadCase cases[] = {
        {"at rest", 6, 17, 1, -1, 0.0f, -1, SDL_HAT_CENTERED, dir(false, false, false, false)},
        {"stick left", 6, 11, 1, 0, -1.0f, -1, SDL_HAT_CENTERED, dir(true, false, false, false)},
        {"stick right", 6, 11, 1, 0, 0.5f, -1, SDL_HAT_CENTERED, dir(false, true, false, false)},
        {"stick inside the dead zone", 6, 11, 1, 0, -0.3f, -1, SDL_HAT_CENTERED, dir(false, false, false, false)},
        {"stick up (SDL's y is down)", 6, 11, 1, 1, -0.9f, -1, SDL_HAT_CENTERED, dir(false, false, true, false)},
        {"stick down", 6, 11, 1, 1, 0.9f, -1, SDL_HAT_CENTERED, dir(false, false, false, true)},
        {"right stick is not steering", 6, 11, 1, 3, -1.0f, -1, SDL_HAT_CENTERED, dir(false, false, false, false)},
        {"trigger axis is not steering", 6, 11, 1, 2, -1.0f, -1, SDL_HAT_CENTERED, dir(false, false, false, false)},
        {"hat left", 6, 11, 1, -1, 0.0f, -1, SDL_HAT_LEFT, dir(true, false, false, false)},
        {"hat right and up", 6, 11, 1, -1, 0.0f, -1, SDL_HAT_RIGHTUP, dir(false, true, true, false)},
        {"hat down", 2, 10, 1, -1, 0.0f, -1, SDL_HAT_DOWN, dir(false, false, false, true)},
        {"d-pad as the only axes", 2, 10, 0, 0, -1.0f, -1, SDL_HAT_CENTERED, dir(true, false, false, false)},
        {"d-pad button left", 4, 17, 0, -1, 0.0f, 15, SDL_HAT_CENTERED, dir(true, false, false, false)},
        {"d-pad button right", 4, 17, 0, -1, 0.0f, 16, SDL_HAT_CENTERED, dir(false, true, false, false)},
        {"d-pad button up", 4, 17, 0, -1, 0.0f, 13, SDL_HAT_CENTERED, dir(false, false, true, false)},
        {"d-pad button down", 4, 17, 0, -1, 0.0f, 14, SDL_HAT_CENTERED, dir(false, false, false, true)},
        {"face buttons point nowhere", 4, 17, 0, -1, 0.0f, 0, SDL_HAT_CENTERED, dir(false, false, false, false)},
        {"a bare pad without axes or hats", 0, 2, 0, -1, 0.0f, 1, SDL_HAT_CENTERED, dir(false, false, false, false)},
    };
    for (const PadCase& c : cases) {
        SDLJoystick pad("test pad", c.axes, c.buttons, c.hats);
        if (c.axis >= 0)
            pad.setAxis(c.axis, c.value);
        if (c.button >= 0)
            pad.setButton(c.button, true);
        // Rows for a pad without a hat skip this, so their hat value is not used.
        if (c.hats > 0)
            pad.setHat(0, c.hat);
        const gamepad::Directions d = gamepad::directions(pad);
        // Compared flag by flag, so a failure names the direction as well as the case.
        EXPECT_EQ(c.expected.left, d.left) << c.what;
        EXPECT_EQ(c.expected.right, d.right) << c.what;
        EXPECT_EQ(c.expected.up, d.up) << c.what;
        EXPECT_EQ(c.expected.down, d.down) << c.what;
    }
}

TEST(Gamepad, StickAndDpadTogetherPointBothWays)
{
    // The worm then turns neither way, as with both keys held.
    SDLJoystick pad("test pad", 2, 0, 1);
    // Stick fully left, hat to the right: the two sources must be merged, with neither overriding
    // the other.
    pad.setAxis(0, -1.0f);
    pad.setHat(0, SDL_HAT_RIGHT);
    const gamepad::Directions d = gamepad::directions(pad);
    EXPECT_TRUE(d.left);
    EXPECT_TRUE(d.right);
}

} // namespace
