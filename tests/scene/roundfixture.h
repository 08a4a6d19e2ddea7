// A round's scene without a window: no shader pool, no sound, fixed seeds
// and a chosen level; the test gives the worms their commands. Everything the
// worms do can be run and checked here.
#pragma once

#include <memory>

#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenemanager.h"

// Each worm alternates straight runs with left and right turns of its own
// lengths (both keys at times), so the worms wander over every part of the
// level: the commands of tick `tick` for `worms` people.
inline TickCommands scriptedCommands(int tick, int worms)
{
    TickCommands commands{};
    for (int i = 0; i < worms && i < MAX_WORMS; ++i) {
        const int period = 100 + 25 * i;
        const int t = (tick + 15 * i) % period;
        const bool left = t < 13 + 5 * i;
        const bool right = t >= 47 && t < 63 + 3 * i;
        commands[static_cast<size_t>(i)] = SteeringCommand::keys(left, right);
    }
    return commands;
}

struct RoundFixture {
    std::unique_ptr<SceneManager> scene;

    explicit RoundFixture(int level = 0, uint32_t seed = 1)
    {
        RoundSetup setup;
        setup.fixedSeeds = true;
        setup.seed = seed;
        scene = std::make_unique<SceneManager>(nullptr, setup);
        buildLevel(*scene, level);
    }

    // n ticks with the same commands (none by default).
    void ticks(int n, const TickCommands& commands = TickCommands{})
    {
        for (int t = 0; t < n; ++t)
            scene->tick(commands);
    }

    Player& addPlayer()
    {
        const int index = static_cast<int>(scene->players().size());
        scene->addPlayer(std::make_unique<Player>(scene.get(), index));
        return scene->player(index);
    }

    // A worm steered by the pilot, in white.
    Player& addComputer(std::unique_ptr<Pilot> pilot)
    {
        const int index = static_cast<int>(scene->players().size());
        scene->addPlayer(std::make_unique<Player>(scene.get(), index, std::move(pilot), vec3(1.0f)));
        return scene->player(index);
    }

    // Distance from a point to the nearest surface, looked for along many
    // directions (finer than the worm's own probe).
    float clearance(vec3 point) const
    {
        float best = 1e30f;
        for (int i = 0; i <= 36; ++i) {
            const float theta = -1.5707963f + 3.1415927f * static_cast<float>(i) / 36.0f;
            for (int j = 0; j < 72; ++j) {
                const float phi = 6.2831853f * static_cast<float>(j) / 72.0f;
                const vec3 d(std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), std::sin(theta));
                float t = 0.0f;
                vec3 p, n;
                if (scene->raycastSurfaces(ray(point, d), t, p, n) && t < best)
                    best = t;
            }
        }
        return best;
    }
};
