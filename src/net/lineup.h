// Who steers which worm in a networked round: every person of every machine
// in the order the machines joined (the host first), then the computer
// worms, up to eight; each worm has the colour of its place.
#pragma once

#include "net/wire.h"

namespace net {

// The round the host announces. Computers beyond the eight worms are left out.
RoundStart makeRound(const Lobby& lobby, int computers, uint32_t round, uint32_t seed, uint8_t level,
                     uint8_t inputDelay);

// People of every machine in the lobby.
int peopleIn(const Lobby& lobby);

} // namespace net
