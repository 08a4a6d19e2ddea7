#include "math/viewvolume.h"

#include <cmath>

ViewVolume::ViewVolume(const mat4& clipFromObject)
{
    auto row = [&clipFromObject](int r) {
        return vec4(clipFromObject.at(r, 0), clipFromObject.at(r, 1), clipFromObject.at(r, 2),
                    clipFromObject.at(r, 3));
    };
    // A point is inside when -w <= x, y, z <= w in clip coordinates: each
    // bound is the plane (row 3 + row i) or (row 3 - row i) in object terms.
    const vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const vec4 r = row(axis);
        planes_[2 * axis] = w + r;
        planes_[2 * axis + 1] = w - r;
    }
    for (vec4& plane : planes_) {
        const float length = plane.xyz().length();
        if (length > 0.0f)
            plane = plane * (1.0f / length);
    }
}

bool ViewVolume::mayShow(const vec3& centre, float radius) const
{
    for (const vec4& plane : planes_)
        if (plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w < -radius)
            return false;
    return true;
}
