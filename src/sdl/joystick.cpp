/*
 * Sizes the state tables from what the device reports, and closes the device only while SDL still
 * holds it open.
 */
#include "sdl/joystick.h"

SDLJoystick::SDLJoystick(int index) : index_(index)
{
    handle_ = SDL_JoystickOpen(index);
    // If the open fails the tables stay empty, so the counts are 0 and any index throws.
    if (handle_) {
        buttons_.assign(static_cast<size_t>(SDL_JoystickNumButtons(handle_)), false);
        axes_.assign(static_cast<size_t>(SDL_JoystickNumAxes(handle_)), 0.0f);
        hats_.assign(static_cast<size_t>(SDL_JoystickNumHats(handle_)), SDL_HAT_CENTERED);
    }
    if (const char* sdlName = SDL_JoystickName(index))
        name_ = sdlName;
}

SDLJoystick::SDLJoystick(const std::string& name, int axes, int buttons, int hats)
    : index_(-1),
      buttons_(static_cast<size_t>(buttons), false),
      axes_(static_cast<size_t>(axes), 0.0f),
      hats_(static_cast<size_t>(hats), SDL_HAT_CENTERED),
      name_(name)
{
}

SDLJoystick::~SDLJoystick()
{
    // A pad without a device has no handle, so its index -1 never reaches SDL here.
    if (handle_ && SDL_JoystickOpened(index_))
        SDL_JoystickClose(handle_);
}
