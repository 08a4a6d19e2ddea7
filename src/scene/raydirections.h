// The fixed fans of unit directions the worms and the spawn search cast rays
// along. Elevations cover the whole sphere, from straight down to straight up,
// so a surface is seen whichever side of the point it lies on.
#pragma once

#include <array>

#include "math/vec3.h"

// The worm's probe around a candidate head position: 10 elevations from -90
// to +90 degrees in steps of 20, times 8 azimuths, elevation by elevation.
constexpr int PROBE_DIRECTIONS = 80;
const std::array<vec3, PROBE_DIRECTIONS>& probeDirections();

// The spawn search's free test: 8 elevations from -90 to +90 degrees in
// steps of 180/7, times 8 azimuths.
constexpr int FREE_TEST_DIRECTIONS = 64;
const std::array<vec3, FREE_TEST_DIRECTIONS>& freeTestDirections();
