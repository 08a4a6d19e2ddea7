/*
 * Evaluates points and normals of the torus from its two angles, and prints it.
 */
#include "math/torus3.h"

#include <cmath>

#include "core/format.h"

vec3 torus3::point(float u, float v) const
{
    const float ring = R + b * std::cos(u);
    return vec3(std::cos(v) * ring, std::sin(v) * ring, a * std::sin(u));
}

// At u = v = 0 this gives (1 / b, 0, 0), pointing outwards at point (R + b, 0, 0).
vec3 torus3::normal(float u, float v) const
{
    return vec3(std::cos(v) * std::cos(u) / b, std::sin(v) * std::cos(u) / b, std::sin(u) / a);
}

std::string toString(const torus3& t)
{
    return strFormat("torus( %s , %s , %s )", toString(t.R).c_str(), toString(t.a).c_str(),
                     toString(t.b).c_str());
}
