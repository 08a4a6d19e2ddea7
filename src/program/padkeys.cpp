/*
 * Turns gamepad state into key codes: directions by comparing each poll with the one before,
 * buttons by a fixed mapping.
 */
#include "program/padkeys.h"

#include <SDL.h>

std::vector<int> PadKeys::newlyHeld(const gamepad::Directions& now)
{
    std::vector<int> keys;
    if (now.up && !last_.up)
        keys.push_back(SDLK_UP);
    if (now.down && !last_.down)
        keys.push_back(SDLK_DOWN);
    if (now.left && !last_.left)
        keys.push_back(SDLK_LEFT);
    if (now.right && !last_.right)
        keys.push_back(SDLK_RIGHT);
    // Stored even when nothing is new, so that a released direction can count again.
    last_ = now;
    return keys;
}

int PadKeys::forButton(int button)
{
    switch (button) {
    case gamepad::ACTIVATE_BUTTON: return SDLK_RETURN;
    case gamepad::BACK_BUTTON: return SDLK_ESCAPE;
    default: return 0;
    }
}
