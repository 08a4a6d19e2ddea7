// How window mouse events become the menu pointer: a position in viewport
// units (-1..1 across the viewport, y up) and a smoothed, bounded velocity
// that makes the pointer's pupil lag behind quick moves.
#pragma once

#include "math/vec2.h"

namespace mousetracking {

constexpr float MAX_SPEED = 0.0119f;
constexpr float MOTION_GAIN = 0.03f;
constexpr double DECAY_RATE = 4.0;

// x, y in window pixels (y down); the viewport is centred in the window.
vec2 viewportPosition(float x, float y, int windowWidth, int windowHeight, int viewportWidth,
                      int viewportHeight);
// Adds one motion event (pixel deltas, y down) and keeps the speed bounded.
vec2 addMotion(vec2 velocity, float dx, float dy, int viewportWidth, int viewportHeight, float aspect);
// The velocity after frameTime seconds without motion.
vec2 decay(vec2 velocity, double frameTime);

} // namespace mousetracking
