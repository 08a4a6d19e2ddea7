// Fair starts, for rounds played under the match rules: every worm is moved
// from where it was spawned to a place well apart from the others, heading
// where its first seconds straight on cross no other worm's. Chosen from a
// few spawn places and headings with the round's own generator, so the same
// seed gives the same starts. Rounds of the classic game never call it.
#pragma once

class SceneManager;

// Seconds of straight running a fair start keeps clear of the others.
constexpr double FAIR_START_SECONDS = 3.5;

// `redraw` > 0 draws other places from the same round (the round builder's
// second try when the first places failed in a trial run).
void placeFairly(SceneManager& scene, int redraw = 0);
