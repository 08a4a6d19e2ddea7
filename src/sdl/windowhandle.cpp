// Kept apart: SDL_syswm.h brings in the X11 headers and their macros.
#include "sdl/windowhandle.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>

void* nativeWindowHandle()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1)
        return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(info.info.x11.window));
}
