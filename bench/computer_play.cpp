// How well computer worms play: many simulated rounds of one worm alone on
// each level, steered by each computer temper, by a pilot that steers at
// random and by one that never steers. Prints, per level and pilot, the
// median survival time, the power-ups eaten per minute of play, and those
// eaten in the first minute (computers stop hunting once long enough, so
// the first minute shows how well they hunt).
//
//   bench_computer_play [rounds per cell = 10] [longest round in seconds = 300]
//
// A round ends when the worm dies or at the longest time (a survivor counts
// with that time: the median is then a lower bound, shown with ">=").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/random.h"
#include "res/settings.h"
#include "scene/computerpilot.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenemanager.h"

namespace {

constexpr double FRAME = Player::STEP; // one tick

// Holds a random key for a random number of steps, then draws again.
class RandomPilot : public Pilot {
public:
    explicit RandomPilot(uint32_t seed) : rng_(seed) {}
    int decide(const Player&) override
    {
        if (--left_ <= 0) {
            input_ = static_cast<int>(rng_.uniform() * 3.0) - 1;
            left_ = 5 + static_cast<int>(rng_.uniform() * 35.0);
        }
        return input_;
    }

private:
    Random rng_;
    int input_ = 0;
    int left_ = 0;
};

class StraightPilot : public Pilot {
public:
    int decide(const Player&) override { return 0; }
};

struct Kind {
    std::string name;
    std::function<std::unique_ptr<Pilot>(const SceneManager&, uint32_t seed)> make;
};

struct Outcome {
    double seconds = 0.0;
    int eaten = 0;
    int eatenInFirstMinute = 0;
};

Outcome playRound(const Kind& kind, int level, uint32_t seed, double longest)
{
    RoundSetup setup;
    setup.fixedSeeds = true;
    setup.seed = seed;
    SceneManager scene(nullptr, setup);
    buildLevel(scene, level);
    scene.addPlayer(std::make_unique<Player>(&scene, 0, kind.make(scene, seed), vec3(1.0f)));
    const Player& worm = scene.player(0);
    Outcome outcome;
    const int frames = static_cast<int>(longest / FRAME);
    int frame = 0;
    for (; frame < frames && worm.state() == ALIVE; ++frame) {
        const int before = scene.activePowerups();
        scene.tick(TickCommands{});
        // One new power-up at most appears a tick, before any is eaten.
        const int spawned = before < scene.powerupTarget() ? 1 : 0;
        const int eaten = before + spawned - scene.activePowerups();
        outcome.eaten += eaten;
        if (frame < static_cast<int>(60.0 / FRAME))
            outcome.eatenInFirstMinute += eaten;
    }
    outcome.seconds = frame * FRAME;
    return outcome;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const double longest = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 300.0;

    std::vector<Kind> kinds;
    for (int c = 0; c < settings::MAX_COMPUTERS; ++c)
        kinds.push_back({"computer " + std::to_string(c), [c](const SceneManager& scene, uint32_t) {
                             return std::make_unique<ComputerPilot>(scene, ComputerPilot::temperOf(c));
                         }});
    kinds.push_back({"random steering", [](const SceneManager&, uint32_t seed) {
                         return std::make_unique<RandomPilot>(seed * 2654435761u + 1u);
                     }});
    kinds.push_back({"never steering", [](const SceneManager&, uint32_t) {
                         return std::make_unique<StraightPilot>();
                     }});

    std::printf("%d rounds per cell, at most %.0f s each: median survival (s), power-ups per minute\n\n", rounds,
                longest);
    std::printf("| level | pilot | median survival | power-ups / min | power-ups in the first minute (mean) "
                "| rounds survived to the end |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        for (const Kind& kind : kinds) {
            std::vector<double> survival;
            double seconds = 0.0;
            int eaten = 0;
            int firstMinute = 0;
            int survivors = 0;
            for (int r = 0; r < rounds; ++r) {
                const Outcome o = playRound(kind, level, static_cast<uint32_t>(1000 + r), longest);
                survival.push_back(o.seconds);
                seconds += o.seconds;
                eaten += o.eaten;
                firstMinute += o.eatenInFirstMinute;
                survivors += o.seconds >= longest - FRAME ? 1 : 0;
            }
            const double m = median(survival);
            std::printf("| %d | %s | %s%.1f | %.1f | %.1f | %d/%d |\n", level, kind.name.c_str(),
                        m >= longest - FRAME ? ">= " : "", m, seconds > 0.0 ? eaten * 60.0 / seconds : 0.0,
                        static_cast<double>(firstMinute) / rounds, survivors, rounds);
            std::fflush(stdout);
        }
    }
    return 0;
}
