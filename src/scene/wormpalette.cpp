#include "scene/wormpalette.h"

#include "scene/player.h"
#include "scene/roundbuilder.h"
#include "scene/scenemanager.h"
#include "scene/wormcolours.h"

int wormColourSlot(const SceneManager& round, int worm)
{
    // People come first in every round (buildRound), computers after them.
    int people = 0;
    for (const auto& p : round.players())
        if (!p->isComputer())
            ++people;
    return wormColourSlot(worm, people);
}

vec3 shownWormColour(const SceneManager& round, int worm, bool colourBlindSafe)
{
    if (!colourBlindSafe)
        return round.players()[static_cast<size_t>(worm)]->colour();
    const vec4& c = SAFE_COLORS[wormColourSlot(round, worm)];
    return vec3(c.x, c.y, c.z);
}

vec3 shownWormColour(int index, int people, bool colourBlindSafe)
{
    if (!colourBlindSafe)
        return wormColour(index, people);
    const vec4& c = SAFE_COLORS[wormColourSlot(index, people)];
    return vec3(c.x, c.y, c.z);
}

const char* shownWormColourName(int index, int people, bool colourBlindSafe)
{
    return colourBlindSafe ? SAFE_COLOUR_NAMES[wormColourSlot(index, people)] : wormColourName(index, people);
}

vec4 shownPlayerColour(int player, bool colourBlindSafe)
{
    return colourBlindSafe ? SAFE_COLORS[player % WORM_COLOUR_SLOTS] : PLAYER_COLORS[player % PLAYER_COLOR_COUNT];
}

std::string headMark(const SceneManager& round, int worm, bool colourBlindSafe)
{
    if (!colourBlindSafe)
        return std::string();
    return std::string(1, SAFE_COLOUR_NAMES[wormColourSlot(round, worm)][0]);
}
