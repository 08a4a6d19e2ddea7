/*
 * Combines, grows and transforms boxes corner by corner; the per-axis helpers skip NaN, which lets
 * a default box start a union.
 */
#include "math/box3.h"

#include <algorithm>

#include "math/vectorop.h"
#include "core/format.h"

namespace {

vec3 componentMin(vec3 a, vec3 b)
{
    return vec3(vectorop::minIgnoringNaN(a.x, b.x), vectorop::minIgnoringNaN(a.y, b.y),
                vectorop::minIgnoringNaN(a.z, b.z));
}

vec3 componentMax(vec3 a, vec3 b)
{
    return vec3(vectorop::maxIgnoringNaN(a.x, b.x), vectorop::maxIgnoringNaN(a.y, b.y),
                vectorop::maxIgnoringNaN(a.z, b.z));
}

} // namespace

box3 box3::united(const box3& b) const
{
    return box3(componentMin(min, b.min), componentMax(max, b.max));
}

box3 box3::grown(float m) const
{
    const vec3 low = min - vec3(m);
    const vec3 high = max + vec3(m);
    // Shrinking past the middle swaps the corners: 0 to 2 with m = -3 gives low 3 and high -1,
    // sorted back to -1 to 3.
    return box3(componentMin(low, high), componentMax(low, high));
}

box3 box3::transformed(const mat4& m) const
{
    // Must start as the NaN box: a zero box would pull the origin into the result.
    box3 r;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose max over min for x, y and z: corner 5 is (max.x, min.y, max.z).
        const vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        const vec3 q = m.transformPoint(p);
        r = r.united(box3(q, q));
    }
    return r;
}

std::string toString(const box3& b)
{
    return strFormat("( %s , %s, %s ) - ( %s , %s, %s )", toString(b.min.x).c_str(), toString(b.min.y).c_str(),
                     toString(b.min.z).c_str(), toString(b.max.x).c_str(), toString(b.max.y).c_str(),
                     toString(b.max.z).c_str());
}
