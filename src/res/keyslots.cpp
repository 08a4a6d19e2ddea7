#include "res/keyslots.h"

#include <SDL.h>

#include "core/format.h"
#include "res/settings.h"

namespace keyslots {

int player(int slot) { return slot / 2; }

bool isRight(int slot) { return slot % 2 == 1; }

int& key(int slot)
{
    return isRight(slot) ? settings::playerRightKey[player(slot)] : settings::playerLeftKey[player(slot)];
}

int holder(int k, int except)
{
    for (int slot = 0; slot < COUNT; ++slot)
        if (slot != except && key(slot) == k)
            return slot;
    return -1;
}

bool reserved(int k)
{
    return k == SDLK_UNKNOWN || k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_SPACE || k == SDLK_F3;
}

std::string describe(int slot)
{
    return strFormat("player %d's %s", player(slot) + 1, isRight(slot) ? "right" : "left");
}

} // namespace keyslots
