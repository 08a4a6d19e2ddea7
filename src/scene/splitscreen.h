// How the screen is shared: one view per player, player 0 always on the
// right-hand side from two players on, player 1 top-left or left.
#pragma once

#include <array>

#include "math/box2.h"

struct CameraSlot {
    int playerIndex = 0;
    box2 viewport; // corners sorted, y up as in GL
};

// Camera k of a round with the given number of players (1..4) in screen.
// Only the first `players` slots are meaningful.
std::array<CameraSlot, 4> splitScreen(const box2& screen, int players);
