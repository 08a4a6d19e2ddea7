#include "scene/surfacemesh.h"

#include <GL/glew.h>

#include <cmath>

#include "core/assert.h"
#include "gl/currentstate.h"
#include "gl/shaders.h"
#include "math/common.h"
#include "scene/spheresurface.h"
#include "scene/torussurface.h"

void SurfaceMesh::prepare(Shader& surfaceShader)
{
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glColor4fv(white);
    surfaceShader.use();
}

SphereSurfaceMesh::SphereSurfaceMesh(const SphereSurface& surface)
    : SurfaceMesh(surface), geometry_(40, 80, 1.0f, true)
{
}

void SphereSurfaceMesh::draw(Shader& surfaceShader)
{
    prepare(surfaceShader);
    geometry_.drawStatic();
}

float SphereSurfaceMesh::hidingRadius() const
{
    // A face's corners lie within two latitude steps (the fan round the
    // north pole spans two) and two slice angles of each other, so the face
    // lies beyond the plane cutting off a cap that wide: at least
    // radius * cos(that angle) from the centre.
    const double spread = 2.0 * scalar::PI / geometry_.rings() + 2.0 * scalar::PI / geometry_.slices();
    return geometry_.radius() * static_cast<float>(std::cos(spread));
}

void SphereSurfaceMesh::hideFacesInside(const std::vector<const SurfaceMesh*>& others)
{
    // Inside by a margin: a face touching another surface's skin may show
    // along the seam.
    constexpr float MARGIN = 1e-3f;
    const mat4 toWorld = surface().modelMatrix();
    const float radius = geometry_.radius();
    geometry_.hideFaces([&](const vec3* corners, int count) {
        for (const SurfaceMesh* other : others) {
            const float covered = other->hidingRadius() - MARGIN;
            if (other == this || covered <= 0.0f)
                continue;
            const mat4 toOther = other->surface().inverseModelMatrix() * toWorld;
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

TorusSurfaceMesh::TorusSurfaceMesh(const TorusSurface& surface)
    : SurfaceMesh(surface), geometry_(surface.shape(), TUBE_STEPS, AXIS_STEPS, 1.0f)
{
}

void TorusSurfaceMesh::draw(Shader& surfaceShader)
{
    currentGLState().disable({GL_CULL_FACE});
    prepare(surfaceShader);
    geometry_.draw();
}

std::unique_ptr<SurfaceMesh> makeSurfaceMesh(const Surface& surface)
{
    if (const auto* sphere = dynamic_cast<const SphereSurface*>(&surface))
        return std::make_unique<SphereSurfaceMesh>(*sphere);
    const auto* torus = dynamic_cast<const TorusSurface*>(&surface);
    ORBIVEX_ASSERT(torus != nullptr);
    return std::make_unique<TorusSurfaceMesh>(*torus);
}
