// What a camera can see, as the six planes bounding its view: a sphere lying
// wholly outside one of them cannot show a single pixel, so drawing it can
// be skipped without changing the picture.
#pragma once

#include "math/mat4.h"
#include "math/vec3.h"
#include "math/vec4.h"

class ViewVolume {
public:
    // From the matrix taking object coordinates to clip coordinates
    // (projection * model-view): each plane in object coordinates.
    explicit ViewVolume(const mat4& clipFromObject);

    // False only when the sphere lies wholly outside the volume; a sphere
    // near a corner may be kept although it shows nothing.
    bool mayShow(const vec3& centre, float radius) const;

private:
    // (normal, offset) with a unit normal pointing inside: the signed
    // distance of p is normal . p + offset.
    vec4 planes_[6];
};
