// Sphere shape with a closed-form ray test.
#pragma once

#include <string>

#include "math/ray.h"
#include "math/vec3.h"

struct sphere {
    vec3 center;
    float radius = vectorop::unset<float>();

    constexpr sphere() = default;
    constexpr sphere(vec3 center_, float radius_) : center(center_), radius(radius_) {}

    // The first crossing of r (unit direction) with the sphere's surface: the
    // entry point from outside, the exit point from inside (a point on the
    // sphere counts as inside). On a miss the outputs stay NaN.
    bool intersect(const ray& r, float& t, vec3& point, vec3& normal) const;
};

std::string toString(const sphere& s);
