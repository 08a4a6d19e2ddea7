#include "screens/wormname.h"

#include <algorithm>

#include "scene/player.h"
#include "scene/roundbuilder.h"
#include "scene/scenemanager.h"
#include "scene/wormcolours.h"
#include "scene/wormpalette.h"

std::string wormName(const SceneManager& round, int worm, bool colourBlindSafe)
{
    const auto& worms = round.players();
    if (worm < 0 || worm >= static_cast<int>(worms.size()))
        return std::string();
    if (colourBlindSafe)
        return SAFE_COLOUR_NAMES[wormColourSlot(round, worm)];
    // The people's worms come first; each worm's colour, and so its name,
    // follows from its place and the number of people (buildRound).
    const auto people = std::count_if(worms.begin(), worms.end(), [](const auto& w) { return !w->isComputer(); });
    return wormColourName(worm, static_cast<int>(people));
}
