/*
 * Gives out the worm places of a networked round from the lobby, and lays the same places out as
 * rows for display. The rows are built from a trial round, so their colours are those of the next
 * round as long as the lobby stays the same.
 */
#include "net/lineup.h"

#include <algorithm>

namespace net {

int peopleIn(const Lobby& lobby)
{
    int people = 0;
    for (const LobbyMachine& machine : lobby.machines)
        people += machine.people;
    return people;
}

std::vector<LobbyRow> lobbyRows(const Lobby& lobby, int localMachine)
{
    // The numbers passed do not affect which place a person gets, and no computers are asked for.
    const RoundStart round = makeRound(lobby, 0, 0, 0, 0, 2);
    std::vector<LobbyRow> rows;
    for (int slot = 0; slot < round.slotCount; ++slot) {
        const WormSlot& worm = round.slots[slot];
        // Person 0 begins a machine's run of worms. A machine without people, or one past the last
        // place, gets no row.
        if (rows.empty() || worm.person == 0) {
            LobbyRow row;
            for (const LobbyMachine& machine : lobby.machines)
                if (machine.machine == worm.owner) {
                    row.name = machine.name;
                    row.people = machine.people;
                }
            row.host = worm.owner == 0;
            row.you = worm.owner == localMachine;
            rows.push_back(row);
        }
        rows.back().colours.push_back(worm.colour);
    }
    return rows;
}

RoundStart makeRound(const Lobby& lobby, int computers, uint32_t round, uint32_t seed, uint8_t level,
                     uint8_t inputDelay)
{
    RoundStart start;
    start.round = round;
    start.seed = seed;
    start.level = level;
    start.inputDelay = inputDelay;
    // Sorting a copy by machine number makes the places independent of the lobby's own order.
    std::vector<LobbyMachine> machines = lobby.machines;
    std::stable_sort(machines.begin(), machines.end(),
                     [](const LobbyMachine& a, const LobbyMachine& b) { return a.machine < b.machine; });
    auto add = [&start](uint8_t owner, SlotKind kind, int person) {
        // People are added first, so computers get only what is left. With 2 people on machine 0,
        // 1 on machine 1 and 1 computer, the computer takes place 3.
        if (start.slotCount == MAX_WORMS)
            return;
        WormSlot& slot = start.slots[start.slotCount];
        slot.owner = owner;
        slot.kind = kind;
        slot.person = static_cast<uint8_t>(person);
        slot.colour = start.slotCount;
        ++start.slotCount;
    };
    for (const LobbyMachine& machine : machines)
        for (int person = 0; person < machine.people; ++person)
            add(machine.machine, SlotKind::PERSON, person);
    for (int computer = 0; computer < std::min(computers, MAX_PEOPLE_PER_MACHINE); ++computer)
        add(0, SlotKind::COMPUTER, computer);
    return start;
}

} // namespace net
