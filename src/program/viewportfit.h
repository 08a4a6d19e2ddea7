// The part of the window the game draws into: the largest rectangle of the
// wanted aspect ratio centred in the window (letter- or pillar-boxed).
#pragma once

#include "math/box2.h"

namespace viewportfit {

constexpr double MIN_ASPECT = 1.25;
constexpr double MAX_ASPECT = 16.0 / 9.0;

// aspect 0 (|aspect| < 0.0001) means "the window's own ratio, kept within
// MIN_ASPECT..MAX_ASPECT"; any other value is used as given.
double chooseAspect(int width, int height, double aspect);
// Viewport in window pixels, origin at the bottom left.
box2 fit(int width, int height, double aspect);

} // namespace viewportfit
