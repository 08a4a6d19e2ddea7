#include "scene/spheresurface.h"

#include "math/common.h"
#include "math/sphere.h"
#include "scene/surfacedrawing.h"

#include <cmath>

SphereSurface::SphereSurface(SceneManager* sceneManager, const mat4& transform)
    : SphereSurface(sceneManager, transform, sceneSurfaceShader(sceneManager))
{
}

SphereSurface::SphereSurface(SceneManager* sceneManager, const mat4& transform, Shader* shader)
    : NonMeshSurface(sceneManager, transform, shader), geometry_(40, 80, 1.0f, true)
{
}

bool SphereSurface::intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const
{
    const sphere unit(vec3(0.0f, 0.0f, 0.0f), 1.0f);
    return unit.intersect(r, t, point, normal);
}

void SphereSurface::draw(double /*time*/)
{
    prepareSurfaceDraw(*this);
    geometry_.drawStatic();
}

float SphereSurface::hidingRadius() const
{
    // A face's corners lie within two latitude steps (the fan round the
    // north pole spans two) and two slice angles of each other, so the face
    // lies beyond the plane cutting off a cap that wide: at least
    // radius * cos(that angle) from the centre.
    const double spread = 2.0 * scalar::PI / geometry_.rings() + 2.0 * scalar::PI / geometry_.slices();
    return geometry_.radius() * static_cast<float>(std::cos(spread));
}

void SphereSurface::updateBounds()
{
    localBounds = box3(vec3(-1.0f), vec3(1.0f));
}
