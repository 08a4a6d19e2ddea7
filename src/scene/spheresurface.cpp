/*
 * Answers ray tests and bounds in the unit sphere's own coordinates, leaving the transform that
 * may stretch it into an ellipsoid to the callers.
 */
#include "scene/spheresurface.h"

#include "math/sphere.h"

SphereSurface::SphereSurface(SceneManager* sceneManager, const mat4& transform)
    : NonMeshSurface(sceneManager, transform)
{
}

bool SphereSurface::intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const
{
    const sphere unit(vec3(0.0f, 0.0f, 0.0f), 1.0f);
    return unit.intersect(r, t, point, normal);
}

void SphereSurface::updateBounds()
{
    localBounds = box3(vec3(-1.0f), vec3(1.0f));
}
