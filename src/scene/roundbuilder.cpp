#include "scene/roundbuilder.h"

#include <memory>

#include "res/settings.h"
#include "scene/computerpilot.h"
#include "scene/gamecontext.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/replay.h"
#include "scene/scenemanager.h"

void buildRound(SceneManager& scene, int level, const LineUp& lineUp, Shader* surfaceShader)
{
    buildLevel(scene, level, surfaceShader);
    // After the level: each worm is placed on it (not clear of the others).
    for (int i = 0; i < lineUp.people; ++i)
        scene.addPlayer(std::make_unique<Player>(&scene, i));
    for (int c = 0; c < lineUp.computers; ++c) {
        const vec4& colour = settings::COMPUTER_COLORS[c % settings::MAX_COMPUTERS];
        auto pilot = std::make_unique<ComputerPilot>(scene, ComputerPilot::temperOf(c));
        scene.addPlayer(std::make_unique<Player>(&scene, lineUp.people + c, std::move(pilot),
                                                 vec3(colour.x, colour.y, colour.z)));
    }
}

uint64_t replayFinalHash(const Replay& replay)
{
    GameContext noScreen(nullptr, 0, 0, nullptr, nullptr, nullptr, box2(), nullptr);
    RoundSetup setup;
    setup.level = replay.level;
    setup.fixedSeeds = true;
    setup.seed = replay.seed;
    SceneManager scene(noScreen, replay.people, replay.computers, setup);
    buildRound(scene, replay.level, LineUp{replay.people, replay.computers}, nullptr);
    for (size_t t = 0; t < replay.ticks.size(); ++t)
        scene.tick(replay.commandsAt(t));
    return scene.stateHash();
}
