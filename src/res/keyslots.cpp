/*
 * Derives a steering key's player and side from its slot number by halving and parity, and uses
 * that mapping to search the settings for a key's current holder.
 */
#include "res/keyslots.h"

#include <SDL.h>

#include "core/format.h"
#include "res/settings.h"

namespace keyslots {

// Slot 5 gives 5 / 2 = 2 and 5 % 2 = 1: the third player's right key.
int player(int slot) { return slot / 2; }

bool isRight(int slot) { return slot % 2 == 1; }

Setting setting(int slot) { return isRight(slot) ? Settings::rightKey(player(slot)) : Settings::leftKey(player(slot)); }

int holder(const Settings& settings, int k, int except)
{
    // If several slots share the key, the lowest is returned.
    for (int slot = 0; slot < COUNT; ++slot)
        if (slot != except && settings.get(setting(slot)) == k)
            return slot;
    return -1;
}

bool reserved(int k)
{
    return k == SDLK_UNKNOWN || k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_SPACE || k == SDLK_F3;
}

const std::vector<int>& spareKeys()
{
    // Built on the first call and shared afterwards; none of these keys is one that reserved()
    // refuses.
    static const std::vector<int> keys = [] {
        std::vector<int> k;
        for (int c = SDLK_a; c <= SDLK_z; ++c)
            k.push_back(c);
        for (int c = SDLK_0; c <= SDLK_9; ++c)
            k.push_back(c);
        for (int c = SDLK_KP0; c <= SDLK_KP9; ++c)
            k.push_back(c);
        return k;
    }();
    return keys;
}

std::string describe(int slot)
{
    return strFormat("player %d's %s", player(slot) + 1, isRight(slot) ? "right" : "left");
}

} // namespace keyslots
