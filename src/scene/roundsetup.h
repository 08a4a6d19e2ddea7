// What pins a round that the game otherwise leaves to chance: the level and
// the seed every generator of the round is drawn from. The default is the
// game's own round: a drawn level and seeds from the cycle counter. The game
// itself always fixes the seed (one read of the cycle counter a round), so
// that its rounds can be recorded and replayed.
#pragma once

#include <cstdint>

struct RoundSetup {
    int level = -1;              // 0..3, or -1 to draw it
    bool fixedSeeds = false;     // seed every generator of the round from seed
    uint32_t seed = 0;
};
