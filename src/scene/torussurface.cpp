#include "scene/torussurface.h"

TorusSurface::TorusSurface(SceneManager* sceneManager, const mat4& transform, const torus3& shape)
    : NonMeshSurface(sceneManager, transform), shape_(shape)
{
}

bool TorusSurface::intersectLocal(const ray& /*r*/, float& t, vec3& point, vec3& normal) const
{
    t = vectorop::unset<float>();
    point = vec3();
    normal = vec3();
    return false;
}

void TorusSurface::updateBounds()
{
    const float across = shape_.R + shape_.b;
    localBounds = box3(vec3(-across, -across, -shape_.a), vec3(across, across, shape_.a));
}
