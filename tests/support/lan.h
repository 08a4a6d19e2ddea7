// Machines playing one networked round inside a test, over the simulated
// network, each running a stand-in for the round: a state hashed from the
// commands of every tick, its computer worms steered from that state. Each
// machine runs the fixed-tick loop the game runs: every frame it polls, and
// runs every tick that is due and whose commands are in (catching up a few
// a frame after a stall). Times are simulated milliseconds.
#pragma once

#include "net/session.h"
#include "net/simulatednetwork.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace net {

constexpr uint64_t FRAME_MS = 4;

struct ToyRound {
    uint64_t state = 0;

    void start(uint32_t seed) { state = 0x9e3779b97f4a7c15ull ^ seed; }
    // Mixes the tick's commands in (splitmix64's finaliser).
    void step(uint32_t tick, const int8_t commands[MAX_WORMS], const RoundStart& round)
    {
        uint64_t packed = tick;
        for (int slot = 0; slot < MAX_WORMS; ++slot) {
            int8_t c = commands[slot];
            if (slot < round.slotCount && round.slots[slot].kind == SlotKind::COMPUTER)
                c = static_cast<int8_t>((state >> (8 * slot)) % 4);
            packed = packed * 5 + static_cast<uint64_t>(c + 1);
        }
        uint64_t z = state + packed + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        state = z ^ (z >> 31);
    }
};

struct PlayingMachine {
    std::unique_ptr<NetSession> session;
    ToyRound toy;
    bool playing = false;
    uint64_t roundStartedAt = 0;
    uint32_t nextTick = 0;
    std::vector<std::vector<uint64_t>> hashes;       // per round, per tick
    std::vector<std::vector<int64_t>> goneAt;       // per round: first tick each slot read GONE (-1: never)
    std::vector<NetEvent> events;
    bool stalled = false;
    uint64_t stalledSince = 0;
    uint64_t longestStall = 0;
    std::mt19937 hands;                               // the local people's steering
    int8_t held[MAX_WORMS] = {};
    int corruptAtTick = -1;                           // a machine whose round goes wrong (desync tests)
    // Input to screen, first round only: how long after a person changed
    // their keys each machine ran the first tick with the change, for the
    // machine's own people and for everyone else's (ms).
    std::vector<uint64_t> ownDelays;
    std::vector<uint64_t> othersDelays;
    int8_t seen[MAX_WORMS] = {};
    size_t matched[MAX_WORMS] = {};

    bool has(NetEvent::Type type) const
    {
        for (const NetEvent& e : events)
            if (e.type == type)
                return true;
        return false;
    }
};

class Lan {
public:
    // Machine 0 hosts; people[i] are machine i's players.
    Lan(uint32_t seed, LinkConditions conditions, const std::vector<int>& people, int timeoutMs = 2000);

    // Runs every machine's frames for `ms` simulated milliseconds.
    void run(uint64_t ms);
    // Switches machine `m` off: no goodbye, its peers time out.
    void switchOff(size_t m)
    {
        network.cut(static_cast<int>(m));
        machines[m].session.reset();
        machines[m].playing = false;
    }
    // Runs until every machine is in the host's lobby (false if 10 s pass).
    bool joinAll();

    SimulatedNetwork network;
    std::vector<PlayingMachine> machines;
    uint64_t now = 0;
    // Every change of a worm's keys in the first round, by slot: the new
    // value and when.
    struct KeyChange {
        int8_t value = 0;
        uint64_t at = 0;
    };
    std::vector<KeyChange> keyChanges[MAX_WORMS];

private:
    void frame(PlayingMachine& machine);
};

} // namespace net
