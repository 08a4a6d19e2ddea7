#include "scene/roundbuilder.h"

#include <algorithm>
#include <memory>

#include "res/settings.h"
#include "scene/computerpilot.h"
#include "scene/gamecontext.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/replay.h"
#include "scene/scenemanager.h"

namespace {

vec3 rgb(const vec4& c)
{
    return vec3(c.x, c.y, c.z);
}

} // namespace

vec3 wormColour(int index, int people)
{
    constexpr int PEOPLE_COLOURS = settings::PLAYER_COLOR_COUNT;
    const int firstComputerColour = std::max(PEOPLE_COLOURS, people);
    if (index < people) {
        if (index < PEOPLE_COLOURS)
            return rgb(settings::PLAYER_COLORS[index]);
        return rgb(settings::COMPUTER_COLORS[(index - PEOPLE_COLOURS) % settings::MAX_COMPUTERS]);
    }
    const int colour = firstComputerColour + (index - people) - PEOPLE_COLOURS;
    return rgb(settings::COMPUTER_COLORS[std::clamp(colour, 0, settings::MAX_COMPUTERS - 1)]);
}

void buildRound(SceneManager& scene, int level, const LineUp& lineUp, Shader* surfaceShader)
{
    buildLevel(scene, level, surfaceShader);
    // After the level: each worm is placed on it (not clear of the others).
    for (int i = 0; i < lineUp.people; ++i) {
        if (i < settings::PLAYER_COLOR_COUNT)
            scene.addPlayer(std::make_unique<Player>(&scene, i));
        else
            scene.addPlayer(std::make_unique<Player>(&scene, i, nullptr, wormColour(i, lineUp.people)));
    }
    for (int c = 0; c < lineUp.computers; ++c) {
        const int index = lineUp.people + c;
        auto pilot = std::make_unique<ComputerPilot>(scene, ComputerPilot::temperOf(c));
        scene.addPlayer(std::make_unique<Player>(&scene, index, std::move(pilot), wormColour(index, lineUp.people)));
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
