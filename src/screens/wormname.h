// What the screens call a worm: the name of its colour, as a player would
// say it ("Violet", "Cyan"). People's worms take the players' colours in
// order, computers' worms the computers' colours.
#pragma once

#include <string>

class SceneManager;

std::string wormName(const SceneManager& round, int worm);
