#include "screens/wormname.h"

#include "scene/player.h"
#include "scene/scenemanager.h"

namespace {

// In the order of the colour tables the worms are drawn in.
constexpr const char* PERSON_NAMES[] = {"Cyan", "Pink", "Green", "Yellow"};
constexpr const char* COMPUTER_NAMES[] = {"White", "Violet", "Chartreuse"};

} // namespace

std::string wormName(const SceneManager& round, int worm)
{
    const auto& worms = round.players();
    if (worm < 0 || worm >= static_cast<int>(worms.size()))
        return std::string();
    // A worm's place among its own kind picks its colour.
    int people = 0, computers = 0;
    for (int i = 0; i < worm; ++i)
        ++(worms[static_cast<size_t>(i)]->isComputer() ? computers : people);
    if (worms[static_cast<size_t>(worm)]->isComputer())
        return computers < 3 ? COMPUTER_NAMES[computers] : "Computer " + std::to_string(computers + 1);
    return people < 4 ? PERSON_NAMES[people] : "Player " + std::to_string(people + 1);
}
