// A person at the keyboard (and the gamepad of the same number) as a worm's
// pilot: each tick it turns the two turn keys, or the pad's direction, into
// the worm's steering command. It lives with the platform because it reads
// the devices; the round only ever sees the command.
#pragma once

#include "core/steeringcommand.h"

class SDLJoystick;
class SDLKeyboard;

class PersonPilot {
public:
    // Keys are SDL key codes (a code the keyboard has no entry for is never
    // down); pad is the gamepad of the same player, or null.
    PersonPilot(int leftKey, int rightKey, const SDLJoystick* pad = nullptr)
        : leftKey_(leftKey), rightKey_(rightKey), pad_(pad)
    {
    }

    SteeringCommand command(const SDLKeyboard& keyboard) const;

private:
    int leftKey_ = 0;
    int rightKey_ = 0;
    const SDLJoystick* pad_ = nullptr;
};
