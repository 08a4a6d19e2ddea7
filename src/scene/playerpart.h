// One ball of a worm: where it is and the surface frame it crawls in. The
// three directions are orthonormal, side = forward x normal.
#pragma once

#include "math/vec3.h"

struct PlayerPart {
    vec3 position; // centre of the ball
    vec3 normal;   // away from the surface under the ball
    vec3 side;
    vec3 forward;  // direction of travel, tangent to the surface

    PlayerPart() = default;
    // The argument order the worm's code has always used: side before normal.
    PlayerPart(vec3 position_, vec3 side_, vec3 normal_, vec3 forward_)
        : position(position_), normal(normal_), side(side_), forward(forward_)
    {
    }
};
