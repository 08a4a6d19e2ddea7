// The cost of the simulation without drawing: one worm step, one computer
// worm's thinking before a step in a crowded round, and one simulated second
// of a four-worm round on each level (keys held in turns).
#include <benchmark/benchmark.h>

#include <memory>

#include "res/settings.h"
#include "scene/computerpilot.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"

#include <ctime>

namespace {

struct Round {
    std::unique_ptr<SceneManager> scene;

    Round(int level, int worms, uint32_t seed)
    {
        RoundSetup setup;
        setup.fixedSeeds = true;
        setup.seed = seed;
        scene = std::make_unique<SceneManager>(nullptr, setup);
        buildLevel(*scene, level);
        for (int i = 0; i < worms; ++i)
            scene->addPlayer(std::make_unique<Player>(scene.get(), i));
    }

    // The round of a line-up, built as the game builds it.
    Round(int level, const LineUp& lineUp, uint32_t seed)
    {
        RoundSetup setup;
        setup.fixedSeeds = true;
        setup.seed = seed;
        scene = std::make_unique<SceneManager>(nullptr, setup);
        buildRound(*scene, level, lineUp);
    }
};

void wormStep(benchmark::State& state)
{
    Round round(static_cast<int>(state.range(0)), 1, 5u);
    Player& worm = round.scene->player(0);
    for (auto _ : state)
        worm.tick(SteeringCommand::none());
    state.SetLabel("one fixed step");
}
BENCHMARK(wormStep)->DenseRange(0, LEVEL_COUNT - 1);

// One decision of a computer (the middle temper, of each skill) in a round
// of four computer worms ten simulated seconds in, after some growth: the
// cost a computer worm adds to each tick.
void computerThinking(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    Round round(level, 0, 5u);
    for (int c = 0; c < settings::MAX_COMPUTERS + 1; ++c) {
        auto pilot = std::make_unique<ComputerPilot>(*round.scene, ComputerPilot::temperOf(c % settings::MAX_COMPUTERS));
        round.scene->addPlayer(std::make_unique<Player>(round.scene.get(), c, std::move(pilot), vec3(1.0f)));
    }
    for (int tick = 0; tick < 400; ++tick)
        round.scene->tick(TickCommands{});
    const Skill skill = static_cast<Skill>(state.range(1));
    ComputerPilot pilot(*round.scene, ComputerPilot::temperOf(2), skill);
    const Player* worm = nullptr;
    for (const auto& p : round.scene->players())
        if (p->state() == ALIVE)
            worm = p.get();
    if (!worm) {
        state.SkipWithError("every worm died in the first ten seconds");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pilot.decide(*worm));
    int parts = 0;
    for (const auto& p : round.scene->players())
        parts += p->length();
    static const char* const SKILLS[SKILL_COUNT] = {"easy", "normal", "hard"};
    state.SetLabel(std::string("one decision of a ") + SKILLS[static_cast<int>(skill)] + " computer, " +
                   std::to_string(parts) + " parts on the level");
}
BENCHMARK(computerThinking)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

// Restarts the round when every worm is dead, outside the timing.
void simulatedSecond(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    uint32_t seed = 1;
    auto round = std::make_unique<Round>(level, 4, seed);
    int tick = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i, ++tick) {
            TickCommands commands{};
            for (int p = 0; p < 4; ++p)
                commands[static_cast<size_t>(p)] = SteeringCommand::keys((tick * 3 / 2 / (40 + 9 * p)) % 3 == 1, false);
            round->scene->tick(commands);
            // The sparks move with the frames: 60 a second.
            round->scene->particles().update(1.0f / 60.0f);
            if (i % 2 == 1)
                round->scene->particles().update(1.0f / 60.0f);
        }
        bool alive = false;
        for (const auto& p : round->scene->players())
            alive = alive || p->state() == ALIVE;
        if (!alive) {
            state.PauseTiming();
            round = std::make_unique<Round>(level, 4, ++seed);
            state.ResumeTiming();
        }
    }
    state.SetLabel("40 ticks and 60 frames of sparks, 4 worms");
}
BENCHMARK(simulatedSecond)->DenseRange(0, LEVEL_COUNT - 1)->Unit(benchmark::kMillisecond);

// One tick of an eight-worm round, as a network game of five people and
// three computers runs it on every machine: the rules alone (the lockstep's
// own work per tick is in bench_netplay). Ten simulated seconds in, after
// some growth; the round starts again when every worm is dead.
void eightWormTick(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    uint32_t seed = 3;
    auto newRound = [&] {
        return std::make_unique<Round>(level, LineUp{5, 3}, seed++);
    };
    auto round = newRound();
    int tick = 0;
    auto commands = [&tick] {
        TickCommands c{};
        for (int p = 0; p < 5; ++p)
            c[static_cast<size_t>(p)] = SteeringCommand::fromInput((tick / (23 + 7 * p)) % 3 - 1);
        return c;
    };
    for (; tick < 400; ++tick)
        round->scene->tick(commands());
    for (auto _ : state) {
        round->scene->tick(commands());
        ++tick;
        bool alive = false;
        for (const auto& p : round->scene->players())
            alive = alive || p->state() == ALIVE;
        if (!alive) {
            state.PauseTiming();
            round = newRound();
            state.ResumeTiming();
        }
    }
    state.SetLabel("one tick of 8 worms (5 people, 3 computers)");
}
BENCHMARK(eightWormTick)->DenseRange(0, LEVEL_COUNT - 1)->Unit(benchmark::kMicrosecond);

// Checking a recorded minute of four people and three computers, as
// `orbivex --replay FILE --verify` does: the label gives how many times
// faster than real time it runs.
void replayVerify(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    Replay replay;
    replay.level = level;
    replay.seed = 77u + static_cast<uint32_t>(level);
    replay.people = 4;
    replay.computers = 3;
    for (int tick = 0; tick < 60 * 40; ++tick) {
        TickCommands commands{};
        for (int p = 0; p < 4; ++p)
            commands[static_cast<size_t>(p)] =
                SteeringCommand::keys((tick / (27 + 6 * p)) % 3 == 1, (tick / (31 + 5 * p)) % 4 == 2);
        replay.ticks.push_back(Replay::pack(commands));
    }
    // Processor time, so that a busy machine does not make it look slower.
    double seconds = 0.0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize(replayFinalHash(replay));
        seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    const double realTime = 60.0 * static_cast<double>(state.iterations());
    state.SetLabel("a minute of 7 worms, " + std::to_string(static_cast<int>(realTime / seconds)) +
                   "x real time (processor time)");
}
BENCHMARK(replayVerify)->DenseRange(0, LEVEL_COUNT - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
