/*
 * Checks each key code against the table first, so a code outside it reads as up and changes
 * nothing.
 */
#include "sdl/keyboard.h"

bool SDLKeyboard::isDown(int key) const
{
    return inTable(key) && keys_[key];
}

bool SDLKeyboard::press(int key)
{
    if (!inTable(key))
        return false;
    const bool wasDown = keys_[key];
    keys_[key] = true;
    return wasDown;
}

bool SDLKeyboard::release(int key)
{
    if (!inTable(key))
        return false;
    const bool wasDown = keys_[key];
    keys_[key] = false;
    return wasDown;
}
