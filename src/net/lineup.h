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

// One line of the NETWORK screen's list of machines in the game.
struct LobbyRow {
    std::string name;
    int people = 0;
    std::vector<int> colours;   // the colour index of each of its worms next round
    bool host = false;
    bool you = false;
};

// The machines of the lobby in the order their worms are placed, with the
// colours they will have; `localMachine` is marked as "you".
std::vector<LobbyRow> lobbyRows(const Lobby& lobby, int localMachine);

} // namespace net
