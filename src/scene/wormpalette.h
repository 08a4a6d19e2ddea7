// The colours the worms are shown in: the standard ones the round gave them,
// or the colour-blind safe palette (scene/wormcolours.h), chosen by the
// player for this machine alone. Only the drawing asks: the round, its state
// hash and every other machine of a network game are the same either way.
#pragma once

#include <string>

#include "math/vec3.h"
#include "math/vec4.h"

class SceneManager;

// Which of the eight colour slots worm `worm` of the round takes.
int wormColourSlot(const SceneManager& round, int worm);

// The colour a worm is drawn in (body, view border, captions naming it).
vec3 shownWormColour(const SceneManager& round, int worm, bool colourBlindSafe);

// The same by a worm's place in a line-up of `people` people (the network
// lobby's, before any round exists), with what a player calls it.
vec3 shownWormColour(int index, int people, bool colourBlindSafe);
const char* shownWormColourName(int index, int people, bool colourBlindSafe);

// A person's colour by player number 0..3 (the HUD, the CONTROLS screen).
vec4 shownPlayerColour(int player, bool colourBlindSafe);

// The letter over a worm's head in the safe palette: its colour name's
// initial, different for every slot. Empty in the standard palette.
std::string headMark(const SceneManager& round, int worm, bool colourBlindSafe);
