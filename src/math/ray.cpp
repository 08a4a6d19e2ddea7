/*
 * Carries a ray through an affine matrix and prints rays as text, origin first and then direction.
 */
#include "math/ray.h"

#include "core/format.h"

ray ray::transformed(const mat4& m) const
{
    const vec3 o = (m * vec4(origin, 1.0f)).xyz();
    const vec3 d = m.transformVector(direction).normalized();
    return ray(o, d);
}

std::string toString(const ray& r)
{
    return strFormat("%s -> %s", toString(r.origin).c_str(), toString(r.direction).c_str());
}
