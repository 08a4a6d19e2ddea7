// How fair the match rules' starts are: many simulated round starts on every
// level with 2 to 8 worms all going straight on (nobody turns), counting the
// worms dead within their first three seconds, with the classic game's spawns
// beside the fair ones, and the time placing the worms fairly takes.
//
//   bench_fair_starts [starts a level and worm count = 500] [first level = 0] [last level = 3]
//
// Each level's table is printed as soon as it is done; two runs over halves
// of the levels share the work between two cores.
//
// With nobody turning, no death can be caused by another worm's turn: a
// fair start must leave every one of them alive.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "scene/levels.h"
#include "scene/player.h"
#include "scene/roundbuilder.h"
#include "scene/scenemanager.h"

namespace {

struct Tally {
    int deaths = 0;     // worms dead within the first three seconds
    int badStarts = 0;  // starts with any such death
    double placeMs = 0; // building the round, level and worms
};

Tally run(int level, int starts, int worms, bool fair)
{
    const int ticks = static_cast<int>(3.0 / Player::STEP);
    Tally tally;
    for (int s = 0; s < starts; ++s) {
        RoundSetup setup;
        setup.level = level;
        setup.fixedSeeds = true;
        setup.seed = 1000u + static_cast<uint32_t>(s) * 7919u;
        SceneManager scene(nullptr, setup);
        const auto begin = std::chrono::steady_clock::now();
        buildRound(scene, level, LineUp{worms, 0, fair});
        tally.placeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        for (int t = 0; t < ticks; ++t)
            scene.tick(TickCommands{});
        int dead = 0;
        for (const auto& p : scene.players())
            dead += p->state() == DEAD ? 1 : 0;
        tally.deaths += dead;
        tally.badStarts += dead > 0 ? 1 : 0;
    }
    tally.placeMs /= starts > 0 ? starts : 1;
    return tally;
}

} // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const int firstLevel = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, LEVEL_COUNT - 1) : 0;
    const int lastLevel = argc > 3 ? std::clamp(std::atoi(argv[3]), firstLevel, LEVEL_COUNT - 1) : LEVEL_COUNT - 1;
    std::printf("%d starts a level and worm count, worms going straight on, deaths in the first 3 s\n\n", starts);
    std::printf("| level | worms | classic: deaths | starts with a death | fair: deaths | starts with a death | "
                "build ms (classic / fair) |\n|---|---|---|---|---|---|---|\n");
    int fairDeaths = 0;
    for (int level = firstLevel; level <= lastLevel; ++level)
        for (int worms = 2; worms <= static_cast<int>(MAX_WORMS); ++worms) {
            const Tally classic = run(level, starts, worms, false);
            const Tally fair = run(level, starts, worms, true);
            fairDeaths += fair.deaths;
            std::printf("| %d | %d | %d | %d | %d | %d | %.1f / %.1f |\n", level, worms, classic.deaths,
                        classic.badStarts, fair.deaths, fair.badStarts, classic.placeMs, fair.placeMs);
            std::fflush(stdout);
        }
    std::printf("\nfair starts: %d deaths in all\n", fairDeaths);
    return fairDeaths == 0 ? 0 : 1;
}
