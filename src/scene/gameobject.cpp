#include "scene/gameobject.h"

mat4 GameObject::inverseModelMatrix() const
{
    return modelMatrix().inverse();
}

bool GameObject::intersect(const ray& worldRay, float& t, vec3& point, vec3& normal) const
{
    t = vectorop::unset<float>();
    point = vec3();
    normal = vec3();

    const mat4 inverse = inverseModelMatrix();
    float localT = vectorop::unset<float>();
    vec3 localPoint;
    vec3 localNormal;
    if (!intersectLocal(worldRay.transformed(inverse), localT, localPoint, localNormal))
        return false;

    // The local t is measured in object units; the world distance is taken
    // from the world hit point instead, so a scaled object reports true
    // distances and several objects can be compared.
    point = modelMatrix().transformPoint(localPoint);
    t = (point - worldRay.origin).length();
    // Normals go through the inverse transpose: under a non-uniform scale the
    // model matrix itself would tilt them off the surface.
    normal = inverse.transposed().transformVector(localNormal).normalized();
    return true;
}
