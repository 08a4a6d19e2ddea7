// A round from its description: the level and who plays. The game, a replay
// and a networked round all build rounds here, so the same description
// always gives the same round.
#pragma once

#include <cstdint>

#include "math/vec3.h"

class SceneManager;
struct Replay;

struct LineUp {
    int people = 1;    // worms 0 .. people-1, steered by commands
    int computers = 0; // the worms after them, each with its own pilot
    bool fairStarts = false; // the match rules: worms moved apart (placeFairly)
    int skill = 1;           // the computers': 0 easy, 1 normal, 2 hard
};

// Adds the level's surfaces, then a worm for each person and each computer,
// in that order: the people's worms first, so that a round without
// computers draws the same numbers as one made before they existed. Fair
// starts then move every worm, drawing more numbers after those. Up to
// eight worms, each in a colour of its own (wormColour).
void buildRound(SceneManager& scene, int level, const LineUp& lineUp);

// The colour of worm `index` of a round with `people` people: the players'
// colours in order (a fifth person, in a network game, the fifth player
// colour), then the computers' white, violet and chartreuse; with more than
// five people the computers take what is left. Eight worms, eight colours.
vec3 wormColour(int index, int people);
// What a player calls that colour ("Cyan", "Violet").
const char* wormColourName(int index, int people);
// Which of the eight colours that is: 0..4 the players' colours, 5..7 the
// computers' (scene/wormcolours.h), so that another palette can stand in.
int wormColourSlot(int index, int people);

// Plays a recorded round again without a window, at full speed, and returns
// the state hash after its last tick (the hash before any tick for an empty
// replay).
uint64_t replayFinalHash(const Replay& replay);
