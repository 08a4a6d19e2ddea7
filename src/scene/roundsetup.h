// What a test may pin about a round that the game leaves to chance or to the
// machine: the level, the seeds of every generator, and the keyboard the worms
// read. The default is the game's own round: a drawn level, seeds from the
// cycle counter, the SDL keyboard.
#pragma once

#include <cstdint>

class SDLKeyboard;

struct RoundSetup {
    int level = -1;              // 0..3, or -1 to draw it
    bool fixedSeeds = false;     // seed every generator of the round from seed
    uint32_t seed = 0;
    // nullptr: SDL::instance().keyboard() and SDL's gamepads; a round with
    // a keyboard of its own reads no gamepad.
    SDLKeyboard* keyboard = nullptr;
};
