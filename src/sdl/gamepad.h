// Which way a gamepad points, whatever part of it the player uses: the left
// stick (axes 0 and 1) beyond a dead zone, or the d-pad, which SDL reports
// as the first hat, as those same two axes (pads without a stick), or as
// buttons 13 to 16 (up, down, left, right) on pads that give it buttons
// after the thirteen usual ones.
#pragma once

class SDLJoystick;

namespace gamepad {

// A stick nearer the centre than this (of its full throw) points nowhere,
// so a worn stick resting off-centre does not steer.
constexpr float DEAD_ZONE = 0.35f;
// The face buttons: the bottom one activates, the right one goes back.
constexpr int ACTIVATE_BUTTON = 0;
constexpr int BACK_BUTTON = 1;

struct Directions {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;

    bool operator==(const Directions& o) const
    {
        return left == o.left && right == o.right && up == o.up && down == o.down;
    }
};

Directions directions(const SDLJoystick& pad);

} // namespace gamepad
