/*
 * Pure arithmetic with no state of its own: the caller keeps the velocity, feeding motion through
 * addMotion() and elapsed time through decay().
 */
#include "program/mousetracking.h"

#include "math/common.h"

namespace mousetracking {

vec2 viewportPosition(float x, float y, int windowWidth, int windowHeight, int viewportWidth,
                      int viewportHeight)
{
    // With an 800-pixel window and a 600-pixel viewport, x = 700 gives (1400 - 800) / 600 = 1, the
    // right edge.
    return vec2((2.0f * x - static_cast<float>(windowWidth)) / static_cast<float>(viewportWidth),
                (static_cast<float>(windowHeight) - 2.0f * y) / static_cast<float>(viewportHeight));
}

vec2 addMotion(vec2 velocity, float dx, float dy, int viewportWidth, int viewportHeight, float aspect)
{
    const vec2 d = vec2(aspect * dx / static_cast<float>(viewportWidth),
                        -aspect * dy / static_cast<float>(viewportHeight)) * MOTION_GAIN;
    velocity += d;
    const float speed = velocity.length();
    // Scaling the whole vector keeps its direction.
    if (speed > MAX_SPEED)
        velocity *= MAX_SPEED / speed;
    return velocity;
}

vec2 decay(vec2 velocity, double frameTime)
{
    return velocity * static_cast<float>(scalar::expApprox(-frameTime * DECAY_RATE));
}

} // namespace mousetracking
