// The commands of one networked round, tick by tick: which are in, which
// may run, what to send to whom. Pure logic: no sockets, no clock of its own
// (times are passed in, in milliseconds), no log (verdicts are returned).
//
// The host (machine 0) is the hub: every other machine sends it the
// commands of its own worms, and the host sends every machine the commands
// of all the worms that machine does not steer. A tick may run on a machine
// once the commands of every worm for it are in. Computer worms run on every
// machine alike and need nothing from the network: their commands read NONE
// here and the round asks their pilot.
//
// Local commands are scheduled `inputDelay` ticks ahead of the tick the
// game is about to run, so that they reach everybody before anybody needs
// them. Each packet repeats every tick the receiver has not acknowledged,
// so a lost packet is made good by the next one, a tick later.
#pragma once

#include "net/wire.h"

#include <cstdint>

namespace net {

constexpr int TICK_MS = 25;
constexpr int MIN_INPUT_DELAY = 2;
constexpr int MAX_INPUT_DELAY = 20;
// Commands are taken for ticks up to this far past the one the game runs;
// blocks entirely older than this behind what is held are a replay.
constexpr uint32_t WINDOW_TICKS = 256;
// Ticks kept for running and for repeating to machines that have not
// acknowledged them.
constexpr uint32_t HISTORY_TICKS = 1024;

// What became of a received command packet.
enum class Verdict {
    TAKEN,
    NOT_IN_ROUND,     // from a machine that steers no worm of this round
    NOT_ITS_WORM,     // a block for a worm the sender does not steer
    OLD_TICKS,        // far behind what is held: a replayed packet
    FAR_AHEAD,        // beyond the window past the running tick
    CONFLICT,         // a command that differs from the one already held
};

const char* describe(Verdict verdict);

class Lockstep {
public:
    // The round as the host started it, seen from `localMachine` (0: the host).
    Lockstep(const RoundStart& round, uint8_t localMachine);

    // The commands the local people give now, while the game is about to
    // run `currentTick` (indexed by worm slot; other slots are not read).
    // They are scheduled for currentTick + inputDelay; calling again for
    // the same tick changes nothing.
    void submitLocal(uint32_t currentTick, const int8_t commands[MAX_WORMS]);

    // True when every worm's command for `tick` is in; then `out` holds them
    // (NONE, LEFT, RIGHT, BOTH, or GONE for the worms of a machine that left;
    // NONE for computer worms). The game asks for ticks in order.
    bool commandsFor(uint32_t tick, int8_t out[MAX_WORMS]);

    // Fills the packet to send to `machine` now: every command it has not
    // acknowledged (at most MAX_BLOCK_TICKS a worm) and our acknowledgement
    // of what it sends us. The timing fields are left to the caller.
    void outgoing(uint8_t machine, Commands& out) const;
    // Takes a packet from `machine`: its acknowledgement and its commands.
    Verdict receive(uint8_t machine, const Commands& packet);

    // A machine left. Host: returns the first tick its worms are GONE (every
    // command before it is held and will reach the others). Others call
    // machineLeft with the tick the host sent.
    uint32_t dropMachine(uint8_t machine);
    void machineLeft(uint8_t machine, uint32_t fromTick);

    int inputDelay() const { return inputDelay_; }
    // Host: the delay follows the round trip; others take the host's.
    void setInputDelay(int ticks);
    // Ticks of local delay that cover a measured round trip (at least 2).
    static int delayForRoundTrip(double roundTripMs);

    uint32_t nextTick() const { return nextTick_; }
    const RoundStart& round() const { return round_; }
    bool isLocalSlot(int slot) const;
    bool isParticipant(uint8_t machine) const;
    // Grows whenever there is something new to send `machine` (commands it
    // has not had yet); the caller sends when it moved.
    uint64_t news(uint8_t machine) const;

private:
    struct Entry {
        uint32_t tick = UINT32_MAX;
        uint8_t held = 0;   // one bit per slot
        int8_t commands[MAX_WORMS] = {};
    };

    bool held(int slot, uint32_t tick) const;
    // Every tick before it is in; everything, for a worm whose machine left
    // once its last commands are in.
    uint32_t complete(int slot) const;
    int8_t command(int slot, uint32_t tick) const;
    bool store(int slot, uint32_t tick, int8_t command);
    void advanceHeld(int slot);
    // Whether `machine` sends us the commands of `slot`.
    bool sendsUs(uint8_t machine, int slot) const;
    // Whether we send `machine` the commands of `slot`.
    bool weSend(uint8_t machine, int slot) const;
    uint32_t lowWater() const;

    RoundStart round_;
    uint8_t localMachine_;
    bool host_;
    int inputDelay_;
    uint32_t nextTick_ = 0;
    uint32_t nextLocal_ = 0;
    uint8_t left_ = 0;   // one bit per machine that left
    // First tick not held, per slot: every tick before it is in.
    uint32_t heldUpTo_[MAX_WORMS] = {};
    uint32_t goneFrom_[MAX_WORMS];
    // What each machine acknowledged of what we send it.
    uint32_t acked_[MAX_MACHINES] = {};
    Entry history_[HISTORY_TICKS];
};

} // namespace net
