// What an opaque ellipsoid hides from an eye outside it. Seen from the eye,
// the ellipsoid is a ball stretched by its placement; in the ball's own
// coordinates everything wholly inside the cone of rays touching the ball,
// and farther from the eye than the circle where that cone touches it, lies
// behind the ball's near side. A body ball there cannot show a pixel over a
// surface drawn with depth testing, so drawing it can be skipped without
// changing the picture.
#pragma once

#include "math/mat4.h"
#include "math/vec3.h"

class EllipsoidShadow {
public:
    // The ellipsoid is the image of the ball of radius `ballRadius` around
    // the origin of its own coordinates; `ownFromWorld` takes world points
    // there. A ball smaller than the drawn shape (a mesh lies inside its
    // sphere) keeps the test on the safe side. An eye inside the ellipsoid,
    // or closer to it than `clearance` (world units), hides nothing: a near
    // clipping plane may cut a hole in what stands in front.
    EllipsoidShadow(const mat4& ownFromWorld, float ballRadius, const vec3& eye, float clearance);

    // True only when a sphere of that world centre and radius lies wholly in
    // the shadow.
    bool hides(const vec3& centre, float radius) const;
    bool castsShadow() const { return casts_; }

private:
    mat4 ownFromWorld_;
    // Bounds how much the change to own coordinates can stretch a length:
    // the Frobenius norm of its linear part.
    float stretch_ = 0.0f;
    vec3 eye_;   // in own coordinates
    vec3 axis_;  // unit, from the centre towards the eye
    float touchPlane_ = 0.0f; // axis . p of the circle where the cone touches
    float coneAngle_ = 0.0f;  // half-angle of the touching cone
    bool casts_ = false;
};
