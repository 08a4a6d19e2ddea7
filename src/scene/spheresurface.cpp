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

void SphereSurface::hideFacesInside(const std::vector<const Surface*>& others)
{
    // Inside by a margin: a face touching another surface's skin may show
    // along the seam.
    constexpr float MARGIN = 1e-3f;
    const mat4 toWorld = modelMatrix();
    const float radius = geometry_.radius();
    geometry_.hideFaces([&](const vec3* corners, int count) {
        for (const Surface* other : others) {
            const float covered = other->hidingRadius() - MARGIN;
            if (other == this || covered <= 0.0f)
                continue;
            const mat4 toOther = other->inverseModelMatrix() * toWorld;
            bool inside = true;
            for (int k = 0; k < count && inside; ++k)
                inside = toOther.transformPoint(corners[k] * radius).length() < covered;
            // The other surface's drawing is convex: with every corner, the
            // whole flat face lies inside it.
            if (inside)
                return true;
        }
        return false;
    });
}

void SphereSurface::updateBounds()
{
    localBounds = box3(vec3(-1.0f), vec3(1.0f));
}
