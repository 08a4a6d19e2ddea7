/*
 * Keeps the commands of each person's worm by tick and releases a tick only when all of them are
 * known, so the machines can play the same round. Local commands are filed some ticks ahead to
 * give them time to travel. Clients exchange packets only with machine 0, which passes commands
 * on. Packets repeat what the receiver has not acknowledged, so a lost one needs no request. The
 * history is a ring, and acknowledgements and the next tick to play decide what may be
 * overwritten.
 */
#include "net/lockstep.h"

#include <algorithm>
#include <cmath>

namespace net {

const char* describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::TAKEN:
        return "taken";
    case Verdict::NOT_IN_ROUND:
        return "sender steers no worm of this round";
    case Verdict::NOT_ITS_WORM:
        return "commands for a worm the sender does not steer";
    case Verdict::OLD_TICKS:
        return "ticks long past (a replayed packet)";
    case Verdict::FAR_AHEAD:
        return "ticks far ahead of the round";
    case Verdict::CONFLICT:
        return "a command that differs from the one already received";
    }
    return "unknown";
}

Lockstep::Lockstep(const RoundStart& round, uint8_t localMachine)
    : round_(round),
      localMachine_(localMachine),
      host_(localMachine == 0),
      inputDelay_(std::clamp<int>(round.inputDelay, MIN_INPUT_DELAY, MAX_INPUT_DELAY))
{
    std::fill(std::begin(goneFrom_), std::end(goneFrom_), UINT32_MAX);
    // Nobody steers before the first input delay has passed: every machine
    // knows those ticks without waiting for them.
    for (uint32_t tick = 0; tick < static_cast<uint32_t>(inputDelay_); ++tick)
        for (int slot = 0; slot < round_.slotCount; ++slot)
            if (round_.slots[slot].kind == SlotKind::PERSON)
                store(slot, tick, NONE);
    nextLocal_ = static_cast<uint32_t>(inputDelay_);
}

bool Lockstep::isLocalSlot(int slot) const
{
    return slot >= 0 && slot < round_.slotCount && round_.slots[slot].kind == SlotKind::PERSON &&
           round_.slots[slot].owner == localMachine_;
}

// A client's only partner is the host; the host's partners are the machines that steer a worm and
// have not left.
bool Lockstep::isParticipant(uint8_t machine) const
{
    if (machine >= MAX_MACHINES || machine == localMachine_ || (left_ & (1u << machine)))
        return false;
    if (!host_)
        return machine == 0;
    for (int slot = 0; slot < round_.slotCount; ++slot)
        if (round_.slots[slot].kind == SlotKind::PERSON && round_.slots[slot].owner == machine)
            return true;
    return false;
}

// The host takes a worm's commands from its owner alone; a client takes everyone else's from the
// host. weSend is the opposite direction.
bool Lockstep::sendsUs(uint8_t machine, int slot) const
{
    const WormSlot& s = round_.slots[slot];
    if (slot >= round_.slotCount || s.kind != SlotKind::PERSON)
        return false;
    return host_ ? s.owner == machine && machine != 0 : machine == 0 && s.owner != localMachine_;
}

bool Lockstep::weSend(uint8_t machine, int slot) const
{
    const WormSlot& s = round_.slots[slot];
    if (slot >= round_.slotCount || s.kind != SlotKind::PERSON)
        return false;
    return host_ ? s.owner != machine : machine == 0 && s.owner == localMachine_;
}

// Slots without a person and ticks after a departure count as held, so the round never waits for
// them. The entry's tick must match because the ring uses the entry again HISTORY_TICKS later.
bool Lockstep::held(int slot, uint32_t tick) const
{
    if (slot >= round_.slotCount || round_.slots[slot].kind != SlotKind::PERSON || tick >= goneFrom_[slot])
        return true;
    const Entry& entry = history_[tick % HISTORY_TICKS];
    return entry.tick == tick && (entry.held & (1u << slot));
}

int8_t Lockstep::command(int slot, uint32_t tick) const
{
    if (slot >= round_.slotCount || round_.slots[slot].kind != SlotKind::PERSON)
        return NONE;
    if (tick >= goneFrom_[slot])
        return GONE;
    // The entry's tick is not checked here: ask held first, or stay below heldUpTo_.
    return history_[tick % HISTORY_TICKS].commands[slot];
}

// The oldest tick still needed, either to play here or to send again to a partner.
uint32_t Lockstep::lowWater() const
{
    uint32_t low = nextTick_;
    for (uint8_t machine = 0; machine < MAX_MACHINES; ++machine)
        if (isParticipant(machine))
            low = std::min(low, acked_[machine]);
    return low;
}

// Returns false only when a different value is already held; the first one stays. Callers must
// keep tick below lowWater() + HISTORY_TICKS, since an entry of another tick is wiped for all
// slots.
bool Lockstep::store(int slot, uint32_t tick, int8_t value)
{
    if (tick >= goneFrom_[slot])
        return true;
    Entry& entry = history_[tick % HISTORY_TICKS];
    if (entry.tick != tick) {
        entry = Entry();
        entry.tick = tick;
    }
    const uint8_t bit = static_cast<uint8_t>(1u << slot);
    if (entry.held & bit)
        return entry.commands[slot] == value;
    entry.commands[slot] = value;
    entry.held |= bit;
    advanceHeld(slot);
    return true;
}

// A worm that has left and has its commands up to that tick needs nothing more, so it must not
// hold the acknowledgement back.
uint32_t Lockstep::complete(int slot) const
{
    return heldUpTo_[slot] >= goneFrom_[slot] ? MAX_TICK : heldUpTo_[slot];
}

// heldUpTo_ is the first tick still missing. If it is 11 and tick 12 arrives first, it stays; when
// 11 comes, it moves to 13. It stops at goneFrom_ because held is true from there on.
void Lockstep::advanceHeld(int slot)
{
    while (heldUpTo_[slot] < goneFrom_[slot] && held(slot, heldUpTo_[slot]))
        ++heldUpTo_[slot];
}

void Lockstep::submitLocal(uint32_t currentTick, const int8_t commands[MAX_WORMS])
{
    const uint32_t target = currentTick + static_cast<uint32_t>(inputDelay_);
    // A target below nextLocal_ comes from a repeated tick or a shortened delay. Those ticks are
    // already filed and may have been sent, so they must not change.
    if (target < nextLocal_ || target >= lowWater() + HISTORY_TICKS || target > MAX_TICK)
        return;
    // After the delay grew, the ticks it skipped take the same commands.
    for (uint32_t tick = nextLocal_; tick <= target; ++tick)
        for (int slot = 0; slot < round_.slotCount; ++slot)
            if (isLocalSlot(slot)) {
                const int8_t c = commands[slot];
                store(slot, tick, c >= NONE && c <= BOTH ? c : static_cast<int8_t>(NONE));
            }
    // If tick 10 filled up to 13 and the delay then grows by 2, tick 11 fills 14 to 16 and leaves
    // 17 here.
    nextLocal_ = target + 1;
}

bool Lockstep::commandsFor(uint32_t tick, int8_t out[MAX_WORMS])
{
    // Ticks are released in order; one already released can be read again while the history holds
    // it.
    if (tick > nextTick_ || tick + HISTORY_TICKS <= nextTick_)
        return false;
    for (int slot = 0; slot < MAX_WORMS; ++slot)
        if (!held(slot, tick))
            return false;
    for (int slot = 0; slot < MAX_WORMS; ++slot)
        out[slot] = command(slot, tick);
    if (tick == nextTick_)
        ++nextTick_;
    return true;
}

void Lockstep::outgoing(uint8_t machine, Commands& out) const
{
    out.round = round_.round;
    out.inputDelay = static_cast<uint8_t>(inputDelay_);
    out.ack = MAX_TICK;
    for (int slot = 0; slot < round_.slotCount; ++slot)
        if (sendsUs(machine, slot))
            out.ack = std::min(out.ack, complete(slot));
    out.blockCount = 0;
    if (!isParticipant(machine))
        return;
    // With 20 acknowledged and heldUpTo_ at 24, a block carries ticks 20 to 23, or fewer if
    // MAX_BLOCK_TICKS is lower.
    const uint32_t from = acked_[machine];
    for (int slot = 0; slot < round_.slotCount; ++slot) {
        if (!weSend(machine, slot) || heldUpTo_[slot] <= from)
            continue;
        CommandBlock& block = out.blocks[out.blockCount++];
        block.slot = static_cast<uint8_t>(slot);
        block.firstTick = from;
        block.count = static_cast<uint8_t>(std::min<uint32_t>(heldUpTo_[slot] - from, MAX_BLOCK_TICKS));
        for (int i = 0; i < block.count; ++i)
            block.commands[i] = command(slot, from + static_cast<uint32_t>(i));
    }
}

Verdict Lockstep::receive(uint8_t machine, const Commands& packet)
{
    if (!isParticipant(machine))
        return Verdict::NOT_IN_ROUND;
    const uint32_t low = lowWater();
    // Storing past low + HISTORY_TICKS would overwrite entries still needed; the second limit
    // bounds how far commands may run ahead of play here.
    const uint32_t roomEnd = std::min(low + HISTORY_TICKS, nextTick_ + WINDOW_TICKS);
    // The whole packet is checked before any of it is taken.
    for (int b = 0; b < packet.blockCount; ++b) {
        const CommandBlock& block = packet.blocks[b];
        if (!sendsUs(machine, block.slot))
            return Verdict::NOT_ITS_WORM;
        const uint32_t last = block.firstTick + block.count - 1;
        // Overlap with held ticks is normal, as packets repeat; only a block ending more than
        // WINDOW_TICKS before heldUpTo_ is refused.
        if (last + WINDOW_TICKS < heldUpTo_[block.slot])
            return Verdict::OLD_TICKS;
        if (block.firstTick >= nextTick_ + WINDOW_TICKS)
            return Verdict::FAR_AHEAD;
        for (int i = 0; i < block.count; ++i) {
            const uint32_t tick = block.firstTick + static_cast<uint32_t>(i);
            if (held(block.slot, tick) && tick < goneFrom_[block.slot] &&
                command(block.slot, tick) != block.commands[i])
                return Verdict::CONFLICT;
        }
    }
    // What it acknowledges cannot pass what there is to send it.
    uint32_t sendable = 0;
    for (int slot = 0; slot < round_.slotCount; ++slot)
        if (weSend(machine, slot))
            sendable = std::max(sendable, heldUpTo_[slot]);
    // max keeps a late packet from moving the acknowledgement back. min keeps it within the ticks
    // held here, or lowWater could give up entries too soon.
    acked_[machine] = std::max(acked_[machine], std::min(packet.ack, sendable));
    for (int b = 0; b < packet.blockCount; ++b) {
        const CommandBlock& block = packet.blocks[b];
        for (int i = 0; i < block.count; ++i) {
            const uint32_t tick = block.firstTick + static_cast<uint32_t>(i);
            // Ticks past the room are dropped without an error; they stay unacknowledged, so the
            // sender repeats them.
            if (tick >= low && tick < roomEnd)
                store(block.slot, tick, block.commands[i]);
        }
    }
    return Verdict::TAKEN;
}

// A machine's worms leave together at the first tick one of them lacks: with heldUpTo_ at 30 and
// 32, both go from 30. The other machines must pass the returned tick to machineLeft, or their
// rounds differ.
uint32_t Lockstep::dropMachine(uint8_t machine)
{
    uint32_t from = UINT32_MAX;
    for (int slot = 0; slot < round_.slotCount; ++slot)
        if (round_.slots[slot].kind == SlotKind::PERSON && round_.slots[slot].owner == machine)
            from = std::min(from, heldUpTo_[slot]);
    if (from == UINT32_MAX)
        from = nextTick_;
    machineLeft(machine, from);
    return from;
}

// Can be repeated, as the earliest tick wins. Commands before fromTick are still awaited, but
// lowWater stops waiting for this machine's acknowledgements.
void Lockstep::machineLeft(uint8_t machine, uint32_t fromTick)
{
    if (machine >= MAX_MACHINES)
        return;
    left_ |= static_cast<uint8_t>(1u << machine);
    for (int slot = 0; slot < round_.slotCount; ++slot)
        if (round_.slots[slot].kind == SlotKind::PERSON && round_.slots[slot].owner == machine) {
            goneFrom_[slot] = std::min(goneFrom_[slot], fromTick);
            heldUpTo_[slot] = std::min(heldUpTo_[slot], goneFrom_[slot]);
        }
}

void Lockstep::setInputDelay(int ticks)
{
    inputDelay_ = std::clamp(ticks, MIN_INPUT_DELAY, MAX_INPUT_DELAY);
}

// The sum rises as ticks to send become complete, acknowledged or not. machineLeft can lower it.
uint64_t Lockstep::news(uint8_t machine) const
{
    uint64_t held = 0;
    for (int slot = 0; slot < round_.slotCount; ++slot)
        if (weSend(machine, slot))
            held += heldUpTo_[slot];
    return held;
}

// A round trip of 2.5 ticks gives 3.5, rounded up to 4 before the clamp. Negative times count as
// 0.
int Lockstep::delayForRoundTrip(double roundTripMs)
{
    // The slowest path, from one machine through the host to another, takes
    // about one round trip; a tick more covers sending once a frame.
    const int ticks = static_cast<int>(std::ceil((std::max(roundTripMs, 0.0) + TICK_MS) / TICK_MS));
    return std::clamp(ticks, MIN_INPUT_DELAY, MAX_INPUT_DELAY);
}

} // namespace net
