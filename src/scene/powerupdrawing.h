// The look of one power-up: its orb, a true sphere (scene/bodybatch.h) grown
// in by the power-up's scale. One per power-up of the scene's pool, owned by
// the round's drawing.
#pragma once

#include "scene/bodybatch.h"

class Powerup;

class PowerupDrawing {
public:
    // In the power-up's own coordinates (the caller applies its placement),
    // with the current program (the power-up variant of the body balls).
    void draw(const Powerup& powerup);

private:
    BodyBatch orb_; // one ball at the power-up's own origin
};
