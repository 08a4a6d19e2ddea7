// Axis-aligned float box: object bounds and the world box of a level.
// A default-constructed box holds NaN corners; it is the neutral element of
// united(), so a union can start from it.
#pragma once

#include <string>

#include "math/mat4.h"
#include "math/vec3.h"

struct box3 {
    vec3 min;
    vec3 max;

    constexpr box3() = default;
    constexpr box3(vec3 min_, vec3 max_) : min(min_), max(max_) {}

    // Per axis the smaller min and the larger max.
    box3 united(const box3& b) const;
    // Moved out by m on every side (in by -m), never turned inside out: each
    // axis spans from the smaller to the larger of min - m and max + m.
    box3 grown(float m) const;
    // The box around the eight corners carried through transformPoint.
    box3 transformed(const mat4& m) const;

    vec3 center() const { return (min + max) * 0.5f; }
    vec3 size() const { return max - min; }
};

std::string toString(const box3& b);
