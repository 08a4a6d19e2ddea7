#include "sdl/keyboard.h"

#include <SDL.h>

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

std::string SDLKeyboard::name(int key)
{
    if (!inTable(key))
        return "key " + std::to_string(key);
    return SDL_GetKeyName(static_cast<SDLKey>(key));
}
