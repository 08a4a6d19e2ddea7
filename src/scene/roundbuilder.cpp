#include "scene/roundbuilder.h"

#include <algorithm>
#include <memory>

#include "scene/computerpilot.h"
#include "scene/fairstart.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/replay.h"
#include "scene/scenemanager.h"
#include "scene/wormcolours.h"

namespace {

vec3 rgb(const vec4& c)
{
    return vec3(c.x, c.y, c.z);
}

// Where worm `index` takes its colour from: an entry of the players' table,
// or of the computers'.
struct ColourPick {
    bool computer = false;
    int entry = 0;
};

ColourPick pickColour(int index, int people)
{
    constexpr int PEOPLE_COLOURS = PLAYER_COLOR_COUNT;
    const int firstComputerColour = std::max(PEOPLE_COLOURS, people);
    if (index < people) {
        if (index < PEOPLE_COLOURS)
            return {false, index};
        return {true, (index - PEOPLE_COLOURS) % COMPUTER_KINDS};
    }
    const int colour = firstComputerColour + (index - people) - PEOPLE_COLOURS;
    return {true, std::clamp(colour, 0, COMPUTER_KINDS - 1)};
}

} // namespace

vec3 wormColour(int index, int people)
{
    const ColourPick pick = pickColour(index, people);
    return rgb(pick.computer ? COMPUTER_COLORS[pick.entry] : PLAYER_COLORS[pick.entry]);
}

int wormColourSlot(int index, int people)
{
    const ColourPick pick = pickColour(index, people);
    return pick.computer ? PLAYER_COLOR_COUNT + pick.entry : pick.entry;
}

const char* wormColourName(int index, int people)
{
    const ColourPick pick = pickColour(index, people);
    return pick.computer ? COMPUTER_COLOR_NAMES[pick.entry] : PLAYER_COLOR_NAMES[pick.entry];
}

namespace {

// Tries of fair places a round may take before the best one is kept.
constexpr int FAIR_TRIES = 4;

void addLevelAndWorms(SceneManager& scene, int level, const LineUp& lineUp)
{
    buildLevel(scene, level);
    // After the level: each worm is placed on it (not clear of the others).
    for (int i = 0; i < lineUp.people; ++i) {
        if (i < PLAYER_COLOR_COUNT)
            scene.addPlayer(std::make_unique<Player>(&scene, i));
        else
            scene.addPlayer(std::make_unique<Player>(&scene, i, nullptr, wormColour(i, lineUp.people)));
    }
    for (int c = 0; c < lineUp.computers; ++c) {
        const int index = lineUp.people + c;
        const Skill skill = static_cast<Skill>(std::clamp(lineUp.skill, 0, SKILL_COUNT - 1));
        auto pilot = std::make_unique<ComputerPilot>(scene, ComputerPilot::temperOf(c), skill);
        scene.addPlayer(std::make_unique<Player>(&scene, index, std::move(pilot), wormColour(index, lineUp.people)));
    }
}

// Worms that die in a copy of the round running its first seconds with
// nobody's keys held (computers steer as they will).
int deathsInTrial(const RoundSetup& setup, int level, const LineUp& lineUp, int redraw)
{
    SceneManager trial(nullptr, setup);
    addLevelAndWorms(trial, level, lineUp);
    placeFairly(trial, redraw);
    const int ticks = static_cast<int>(FAIR_START_SECONDS / Player::STEP);
    for (int t = 0; t < ticks; ++t)
        trial.tick(TickCommands{});
    int deaths = 0;
    for (const auto& worm : trial.players())
        deaths += worm->state() == DEAD ? 1 : 0;
    return deaths;
}

// Fair places are checked by playing them: the placing follows each worm's
// straight run but cannot know where food will appear, and a worm that eats
// on its way goes faster and, where two surfaces meet, may take another way
// than foreseen. A copy of the round, made from the same setup, plays the
// first seconds; should a worm die there, other places are drawn. The same
// setup gives the same tries on every machine and in every replay.
int fairRedraw(const SceneManager& scene, int level, const LineUp& lineUp)
{
    if (!scene.setup().fixedSeeds || scene.ticks() > 0 || !scene.players().empty() || !scene.surfaces().empty())
        return 0; // a copy would not be the same round
    int best = 0;
    int fewest = -1;
    for (int redraw = 0; redraw < FAIR_TRIES; ++redraw) {
        const int deaths = deathsInTrial(scene.setup(), level, lineUp, redraw);
        if (fewest < 0 || deaths < fewest) {
            fewest = deaths;
            best = redraw;
        }
        if (deaths == 0)
            break;
    }
    return best;
}

} // namespace

void buildRound(SceneManager& scene, int level, const LineUp& lineUp)
{
    const int redraw = lineUp.fairStarts ? fairRedraw(scene, level, lineUp) : 0;
    addLevelAndWorms(scene, level, lineUp);
    if (lineUp.fairStarts)
        placeFairly(scene, redraw);
}

uint64_t replayFinalHash(const Replay& replay)
{
    RoundSetup setup;
    setup.level = replay.level;
    setup.fixedSeeds = true;
    setup.seed = replay.seed;
    SceneManager scene(nullptr, setup);
    buildRound(scene, replay.level, LineUp{replay.people, replay.computers, replay.fairStarts, replay.skill});
    for (size_t t = 0; t < replay.ticks.size(); ++t)
        scene.tick(replay.commandsAt(t));
    return scene.stateHash();
}
