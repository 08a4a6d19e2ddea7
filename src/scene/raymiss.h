// The answer of a scene object that rays pass through (worms, power-ups): a
// miss, with every output NaN as for any failed ray test.
#pragma once

#include <limits>

#include "math/vec3.h"

inline bool rayMiss(float& t, vec3& point, vec3& normal)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    t = nan;
    point = vec3(nan);
    normal = vec3(nan);
    return false;
}
