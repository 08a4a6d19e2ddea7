/*
 * Plays networked rounds between several sessions in one thread on a simulated clock. run() moves
 * the clock on, lets the network advance, then gives each machine a frame, in which it polls,
 * handles events and runs the ticks that are due. A tick submits the local commands, fetches
 * everyone's, steps the toy round and reports its hash. Machines share the clock, the network and
 * keyChanges, which frame() uses to time input.
 */
#include "support/lan.h"

#include <algorithm>

namespace net {

namespace {
constexpr int CATCH_UP_TICKS = 8;
}

Lan::Lan(uint32_t seed, LinkConditions conditions, const std::vector<int>& people, int timeoutMs)
    : network(seed, conditions, timeoutMs)
{
    machines.resize(people.size());
    for (size_t i = 0; i < people.size(); ++i) {
        const NetConfig config{"test-build", "machine" + std::to_string(i), people[i]};
        std::unique_ptr<Transport> transport = network.attach(static_cast<int>(i));
        if (i > 0)
            network.connect(static_cast<int>(i), 0);
        machines[i].session = std::make_unique<NetSession>(config, std::move(transport), i == 0);
        // Seeds differ by machine but follow from the test's seed, so a run can be repeated: seed
        // 7 gives 217, 218 and so on.
        machines[i].hands.seed(seed * 31 + static_cast<uint32_t>(i));
    }
}

void Lan::frame(PlayingMachine& machine)
{
    if (!machine.session)
        return;
    NetSession& session = *machine.session;
    session.poll(now);
    NetEvent event;
    while (session.nextEvent(event)) {
        if (event.type == NetEvent::ROUND_START) {
            machine.playing = true;
            machine.roundStartedAt = now;
            machine.nextTick = 0;
            machine.stalled = false;
            machine.toy.start(session.round().seed);
            // A new entry for each round; playing is set only here, so back() below has an entry
            // to refer to.
            machine.hashes.emplace_back();
            machine.goneAt.emplace_back(MAX_WORMS, -1);
        }
        if (event.type == NetEvent::DESYNC || event.type == NetEvent::HOST_GONE)
            machine.playing = false;
        machine.events.push_back(event);
    }
    if (!machine.playing)
        return;
    // Counts whole ticks elapsed, so tick 0 runs one TICK_MS after the round's start.
    const uint64_t due = (now - machine.roundStartedAt) / TICK_MS;
    // With 20 ticks to catch up and no new ones falling due, three frames run 8, 8 and 4.
    for (int ran = 0; ran < CATCH_UP_TICKS && machine.nextTick < due; ++ran) {
        // Each person changes their mind now and then.
        for (int slot = 0; slot < MAX_WORMS; ++slot)
            if (session.isLocalSlot(slot) && machine.hands() % 16 == 0) {
                // The draw may repeat the value already held, which is no change of keys and is
                // not recorded.
                const int8_t value = static_cast<int8_t>(machine.hands() % 4);
                if (value != machine.held[slot] && machine.hashes.size() == 1)
                    keyChanges[slot].push_back({value, now});
                machine.held[slot] = value;
            }
        session.submitLocalCommands(machine.nextTick, machine.held);
        int8_t commands[MAX_WORMS];
        if (!session.commandsFor(machine.nextTick, commands)) {
            // Only the first miss sets the start, so a stall lasting many frames is measured as
            // one.
            if (!machine.stalled) {
                machine.stalled = true;
                machine.stalledSince = now;
            }
            break;
        }
        if (machine.stalled) {
            // Measured when the stall ends; one that never ends is not counted.
            machine.longestStall = std::max(machine.longestStall, now - machine.stalledSince);
            machine.stalled = false;
        }
        for (int slot = 0; slot < MAX_WORMS; ++slot)
            if (commands[slot] == GONE && machine.goneAt.back()[slot] < 0)
                machine.goneAt.back()[slot] = machine.nextTick;
        if (machine.hashes.size() == 1)
            for (int slot = 0; slot < MAX_WORMS; ++slot) {
                // The changes of a person's keys arrive in order, one tick each.
                const std::vector<KeyChange>& changes = keyChanges[slot];
                if (commands[slot] == GONE || commands[slot] == machine.seen[slot] ||
                    machine.matched[slot] >= changes.size())
                    continue;
                machine.seen[slot] = commands[slot];
                // The n-th change seen in a slot's commands is paired with the n-th recorded: keys
                // changed at 1000 and first run at 1060 give a delay of 60 ms.
                const KeyChange& change = changes[machine.matched[slot]++];
                (session.isLocalSlot(slot) ? machine.ownDelays : machine.othersDelays).push_back(now - change.at);
            }
        machine.toy.step(machine.nextTick, commands, session.round());
        // Flipped before the hash is stored and reported, so the reported hash and all later ticks
        // carry the error.
        if (machine.corruptAtTick == static_cast<int>(machine.nextTick))
            machine.toy.state ^= 1;
        machine.hashes.back().push_back(machine.toy.state);
        session.reportHash(machine.nextTick, machine.toy.state);
        ++machine.nextTick;
    }
}

void Lan::run(uint64_t ms)
{
    // Time moves in whole frames, so run(10) advances 12 ms.
    const uint64_t end = now + ms;
    while (now < end) {
        now += FRAME_MS;
        network.advance(now);
        for (PlayingMachine& machine : machines)
            frame(machine);
    }
}

bool Lan::joinAll()
{
    // Reads every machine's session, so it must be called before any switchOff().
    for (int i = 0; i < 2500; ++i) {
        run(FRAME_MS);
        if (machines[0].session->lobby().machines.size() == machines.size()) {
            bool all = true;
            for (const PlayingMachine& machine : machines)
                all = all && machine.session->lobby().machines.size() == machines.size();
            if (all)
                return true;
        }
    }
    return false;
}

} // namespace net
