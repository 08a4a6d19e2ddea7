// Half-line from an origin along a direction, for the ground probes.
#pragma once

#include <string>

#include "math/mat4.h"
#include "math/vec3.h"

struct ray {
    vec3 origin;
    vec3 direction;

    constexpr ray() = default;
    constexpr ray(vec3 origin_, vec3 direction_) : origin(origin_), direction(direction_) {}

    constexpr vec3 at(float t) const { return origin + direction * t; }

    // The ray in the space M maps to: the origin as a point (w = 1, x, y, z
    // taken without dividing by w, M being affine), the direction as a vector
    // (w = 0), normalised again so that distances along the result stay
    // distances in that space whatever M scales.
    ray transformed(const mat4& m) const;
};

std::string toString(const ray& r);
