/*
 * Intersects rays with spheres by projecting the centre onto the ray, and prints spheres.
 */
#include "math/sphere.h"

#include <cmath>

#include "core/format.h"

bool sphere::intersect(const ray& r, float& t, vec3& point, vec3& normal) const
{
    t = vectorop::unset<float>();
    point = vec3();
    normal = vec3();

    const vec3 l = center - r.origin;
    const float l2 = l.squaredLength();
    const float r2 = radius * radius;
    const bool inside = r2 >= l2;
    const float tca = l.dot(r.direction);
    if (tca < 0.0f && !inside)
        return false;
    // Squared half chord: the squared radius less the centre's squared distance from the ray's
    // line. Negative means the line passes outside.
    const float thc2 = r2 - (l2 - tca * tca);
    if (thc2 < 0.0f)
        return false;
    const float thc = std::sqrt(thc2);
    t = inside ? tca + thc : tca - thc;
    point = r.at(t);
    normal = (point - center).normalized();
    return true;
}

std::string toString(const sphere& s)
{
    return strFormat("%s r %s", toString(s.center).c_str(), toString(s.radius).c_str());
}
