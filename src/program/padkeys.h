// The first gamepad outside play: each direction it starts to point in is
// the arrow key, its face buttons are Return and Escape, so the menus (and
// the splash and a round's Return and Escape) answer it as they answer the
// keyboard. Only a change counts: a held direction moves the selection once.
#pragma once

#include <vector>

#include "sdl/gamepad.h"

class PadKeys {
public:
    // The arrow keys of the directions held now and not at the last call.
    std::vector<int> newlyHeld(const gamepad::Directions& now);
    // The key a pressed button stands for, or 0 for none.
    static int forButton(int button);

private:
    gamepad::Directions last_;
};
