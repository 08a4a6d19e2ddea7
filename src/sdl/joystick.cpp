#include "sdl/joystick.h"

SDLJoystick::SDLJoystick(int index) : index_(index)
{
    handle_ = SDL_JoystickOpen(index);
    if (handle_) {
        buttons_.assign(static_cast<size_t>(SDL_JoystickNumButtons(handle_)), false);
        axes_.assign(static_cast<size_t>(SDL_JoystickNumAxes(handle_)), 0.0f);
    }
    if (const char* sdlName = SDL_JoystickName(index))
        name_ = sdlName;
}

SDLJoystick::~SDLJoystick()
{
    if (handle_ && SDL_JoystickOpened(index_))
        SDL_JoystickClose(handle_);
}
