// Network play's costs with eight worms: the lockstep work of one tick on
// the host and on a joining machine (packets built, encoded, decoded and
// taken), and a simulated networked round's bytes per second per machine
// (four machines of two people, or eight of one), with its cost per
// simulated second; and the delay from a person's keys to the screens. Bytes are the packets' own; on the wire each packet
// also carries about 40 bytes of UDP, IP and ENet headers (counted in
// wire_B/s), and ENet adds its acknowledgements of the reliable packets.
#include <benchmark/benchmark.h>

#include "net/lockstep.h"
#include "net/wire.h"
#include "support/lan.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace net {
namespace {

constexpr int WIRE_OVERHEAD = 40;

// Four machines of two people each: slots 0-1 host, 2-3 machine 1 ...
RoundStart eightWorms()
{
    RoundStart round;
    round.round = 1;
    round.inputDelay = 2;
    round.slotCount = MAX_WORMS;
    for (int slot = 0; slot < MAX_WORMS; ++slot)
        round.slots[slot] = WormSlot{static_cast<uint8_t>(slot / 2), SlotKind::PERSON,
                                     static_cast<uint8_t>(slot % 2), static_cast<uint8_t>(slot)};
    return round;
}

// Every machine's lockstep, exchanging packets with no loss: one iteration
// is one tick of all four machines (the host's share is the larger half).
void lockstepTick(benchmark::State& state)
{
    const RoundStart round = eightWorms();
    std::vector<std::unique_ptr<Lockstep>> machines;
    for (uint8_t m = 0; m < 4; ++m)
        machines.push_back(std::make_unique<Lockstep>(round, m));
    std::vector<uint8_t> bytes;
    Commands packet;
    int8_t local[MAX_WORMS] = {};
    int8_t out[MAX_WORMS];
    uint32_t tick = 0;
    // Through the codec, as on the wire.
    auto carry = [&](Lockstep& from, uint8_t fromMachine, Lockstep& to, uint8_t toMachine) {
        from.outgoing(toMachine, packet);
        encode(packet, bytes);
        const Decoded decoded = decode(bytes.data(), bytes.size());
        to.receive(fromMachine, std::get<Commands>(decoded.message));
    };
    for (auto _ : state) {
        for (int slot = 0; slot < MAX_WORMS; ++slot)
            local[slot] = static_cast<int8_t>((tick / (5 + slot)) % 4);
        for (uint8_t m = 1; m < 4; ++m) {
            machines[m]->submitLocal(tick, local);
            carry(*machines[m], m, *machines[0], 0);
        }
        machines[0]->submitLocal(tick, local);
        for (uint8_t m = 1; m < 4; ++m)
            carry(*machines[0], 0, *machines[m], m);
        for (uint8_t m = 0; m < 4; ++m)
            if (!machines[m]->commandsFor(tick, out))
                state.SkipWithError("a tick was not complete");
        ++tick;
    }
    state.SetLabel("all 4 machines: 3 packets to the host, 3 from it, 8 worms");
}
BENCHMARK(lockstepTick);

// A networked round over the simulated network for 60 simulated seconds.
// Args: machines (people split evenly over eight worms), one-way delay ms,
// loss in percent.
void networkedMinute(benchmark::State& state)
{
    const int machineCount = static_cast<int>(state.range(0));
    const LinkConditions conditions{static_cast<int>(state.range(1)), static_cast<int>(state.range(1) / 5),
                                    state.range(2) / 100.0, state.range(2) > 0 ? 0.05 : 0.0};
    constexpr uint64_t PLAY_MS = 60000;
    SimulatedNetwork::Traffic host, joiner;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Lan lan(7, conditions, std::vector<int>(machineCount, MAX_WORMS / machineCount));
        lan.joinAll();
        lan.run(1000);
        lan.machines[0].session->startRound(1, 0, 0);
        const SimulatedNetwork::Traffic host0 = lan.network.sent(0), joiner0 = lan.network.sent(1);
        state.ResumeTiming();
        lan.run(PLAY_MS);
        state.PauseTiming();
        host.bytes += lan.network.sent(0).bytes - host0.bytes;
        host.packets += lan.network.sent(0).packets - host0.packets;
        joiner.bytes += lan.network.sent(1).bytes - joiner0.bytes;
        joiner.packets += lan.network.sent(1).packets - joiner0.packets;
        seconds += PLAY_MS / 1000.0;
        state.ResumeTiming();
    }
    state.counters["host_B/s"] = static_cast<double>(host.bytes) / seconds;
    state.counters["host_wire_B/s"] = static_cast<double>(host.bytes + WIRE_OVERHEAD * host.packets) / seconds;
    state.counters["host_pkt/s"] = static_cast<double>(host.packets) / seconds;
    state.counters["joiner_B/s"] = static_cast<double>(joiner.bytes) / seconds;
    state.counters["joiner_wire_B/s"] = static_cast<double>(joiner.bytes + WIRE_OVERHEAD * joiner.packets) / seconds;
    state.counters["joiner_pkt/s"] = static_cast<double>(joiner.packets) / seconds;
    state.SetLabel(std::to_string(machineCount) + " machines, 8 worms, 60 s of play, all machines' work");
}
BENCHMARK(networkedMinute)
    ->Args({4, 1, 0})
    ->Args({4, 50, 2})
    ->Args({8, 1, 0})
    ->Args({8, 50, 2})
    ->Unit(benchmark::kMillisecond);

// Input to screen on a LAN-like link (1 ms one way, up to 1 ms jitter, no
// loss): from the tick a person's changed keys are read to the first tick
// each machine runs with the change, plus one frame at 60 fps for that tick
// to reach the screen. The goal is at most the input delay plus one frame
// on the person's own machine. Reading the keys waits for the next tick
// (up to 25 ms), at home as over the network, and is not counted.
// Args: machines (one person each).
void inputToScreen(benchmark::State& state)
{
    const int machineCount = static_cast<int>(state.range(0));
    constexpr double SCREEN_FRAME_MS = 1000.0 / 60.0;
    std::vector<uint64_t> own, others;
    int inputDelay = 0;
    for (auto _ : state) {
        Lan lan(11, LinkConditions{1, 1, 0.0, 0.0}, std::vector<int>(machineCount, 1));
        lan.joinAll();
        lan.run(1000);
        lan.machines[0].session->startRound(1, 0, 0);
        lan.run(60000);
        for (const PlayingMachine& machine : lan.machines) {
            own.insert(own.end(), machine.ownDelays.begin(), machine.ownDelays.end());
            others.insert(others.end(), machine.othersDelays.begin(), machine.othersDelays.end());
        }
        inputDelay = lan.machines[1].session->round().inputDelay;
    }
    auto stats = [&](const std::string& name, std::vector<uint64_t>& delays) {
        if (delays.empty()) {
            state.SkipWithError(("no key change reached " + name).c_str());
            return;
        }
        std::sort(delays.begin(), delays.end());
        const double mean =
            static_cast<double>(std::accumulate(delays.begin(), delays.end(), uint64_t{0})) / delays.size();
        state.counters[name + "_mean_ms"] = mean + SCREEN_FRAME_MS;
        state.counters[name + "_p99_ms"] = static_cast<double>(delays[delays.size() * 99 / 100]) + SCREEN_FRAME_MS;
        state.counters[name + "_max_ms"] = static_cast<double>(delays.back()) + SCREEN_FRAME_MS;
    };
    stats("own", own);
    stats("others", others);
    state.counters["goal_ms"] = inputDelay * TICK_MS + SCREEN_FRAME_MS;
    state.SetLabel(std::to_string(machineCount) + " machines, input delay " + std::to_string(inputDelay) +
                   " ticks, 60 s of play");
}
BENCHMARK(inputToScreen)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace net

BENCHMARK_MAIN();
