/*
 * Ors each turn key with the pad's matching direction; without a pad all four directions stay
 * false.
 */
#include "sdl/personpilot.h"

#include "sdl/gamepad.h"
#include "sdl/keyboard.h"

SteeringCommand PersonPilot::command(const SDLKeyboard& keyboard) const
{
    const gamepad::Directions pad = pad_ ? gamepad::directions(*pad_) : gamepad::Directions();
    return SteeringCommand::keys(keyboard.isDown(leftKey_) || pad.left, keyboard.isDown(rightKey_) || pad.right);
}
