#include "math/random.h"

#include <cmath>

#include "math/common.h"
#include "platform/perf.h"

Random::Random() : state(static_cast<uint32_t>(cycleCounter())) {}

vec3 Random::randomPerpendicular(vec3 n)
{
    const float theta = static_cast<float>(2.0 * scalar::PI * uniform());
    // Any vector perpendicular to n, built from the two larger components so
    // that it never degenerates; the rotation about n then keeps its length.
    const vec3 a = std::fabs(n.y) > std::fabs(n.x) ? vec3(0.0f, n.z, -n.y) : vec3(-n.z, 0.0f, n.x);
    return (a * std::cos(theta) + n.cross(a) * std::sin(theta)) / a.length();
}
