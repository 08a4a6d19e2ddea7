#include "program/leavequestion.h"

#include <SDL.h>

bool LeaveQuestion::answer(int key)
{
    if (key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_y) {
        // Cleared first: leaving may ask again or end the game's screens.
        const std::function<void()> leave = std::move(leave_);
        leave_ = nullptr;
        leave();
        return true;
    }
    if (key == SDLK_ESCAPE || key == SDLK_n) {
        leave_ = nullptr;
        return true;
    }
    return false;
}
