// What the screens call a worm: the name of its colour, as a player would
// say it ("Violet", "Cyan"). People's worms take the players' colours in
// order, computers' worms the computers' colours.
#pragma once

#include <string>

class SceneManager;

// In the colour-blind safe palette, the name of the colour the worm is shown
// in there ("Teal", "Rose"), whose initial marks its head.
std::string wormName(const SceneManager& round, int worm, bool colourBlindSafe = false);
