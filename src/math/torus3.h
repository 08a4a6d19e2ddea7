// Torus around the z axis with an elliptic tube: major radius R, tube
// semi-axis a along z and b in the radial direction. u runs around the tube,
// v around the axis.
#pragma once

#include <string>

#include "math/vec3.h"
#include "math/vectorop.h"

struct torus3 {
    float R = vectorop::unset<float>();
    float a = vectorop::unset<float>();
    float b = vectorop::unset<float>();

    constexpr torus3() = default;
    constexpr torus3(float R_, float a_, float b_) : R(R_), a(a_), b(b_) {}

    vec3 point(float u, float v) const;
    // Perpendicular to the surface but not unit length (the gradient of the
    // implicit form, scaled per axis by the tube's semi-axes).
    vec3 normal(float u, float v) const;
};

std::string toString(const torus3& t);
