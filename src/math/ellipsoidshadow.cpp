#include "math/ellipsoidshadow.h"

#include <algorithm>
#include <cmath>

EllipsoidShadow::EllipsoidShadow(const mat4& ownFromWorld, float ballRadius, const vec3& eye, float clearance)
    : ownFromWorld_(ownFromWorld)
{
    float sum = 0.0f;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            sum += ownFromWorld.at(row, column) * ownFromWorld.at(row, column);
    stretch_ = std::sqrt(sum);
    eye_ = ownFromWorld.transformPoint(eye);
    const float distance = eye_.length();
    // A world length l becomes at most l * stretch_ here, so an eye that is
    // (distance - ballRadius) from the ball here is at least that / stretch_
    // from it in the world.
    casts_ = ballRadius > 0.0f && stretch_ > 0.0f && std::isfinite(distance) &&
             distance - ballRadius > clearance * stretch_;
    if (!casts_)
        return;
    axis_ = eye_ * (1.0f / distance);
    touchPlane_ = ballRadius * ballRadius / distance;
    coneAngle_ = std::asin(ballRadius / distance);
}

bool EllipsoidShadow::hides(const vec3& centre, float radius) const
{
    if (!casts_)
        return false;
    const vec3 c = ownFromWorld_.transformPoint(centre);
    const float r = radius * stretch_;
    // Wholly beyond the touching circle, away from the eye...
    if (c.dot(axis_) + r >= touchPlane_)
        return false;
    // ...and wholly inside the cone: the angle from the cone's axis to the
    // sphere's centre plus the sphere's own angular radius.
    const vec3 toCentre = c - eye_;
    const float distance = toCentre.length();
    if (!(distance > r))
        return false;
    const float cosine = std::clamp(-toCentre.dot(axis_) / distance, -1.0f, 1.0f);
    return std::acos(cosine) + std::asin(r / distance) < coneAngle_;
}
