// A playing surface that is the unit sphere placed by its transform: a ball
// or an ellipsoid of any size and position.
#pragma once

#include "scene/spheregeometry.h"
#include "scene/surface.h"

#include <vector>

class SphereSurface : public NonMeshSurface {
public:
    // Draws with the scene's "surface" shader; without a shader pool (a
    // simulation without GL) it has no shader and must not be drawn.
    SphereSurface(SceneManager* sceneManager, const mat4& transform);
    SphereSurface(SceneManager* sceneManager, const mat4& transform, Shader* shader);

    // The closed-form unit-sphere test: the entry point from outside, the
    // exit point from inside or on the sphere.
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override;
    // White, the surface shader, the mesh. The scene set up depth test and
    // back-face culling once for all surfaces.
    void draw(double time) override;
    // The box from (-1, -1, -1) to (1, 1, 1).
    void updateBounds() override;
    // The mesh's corners lie on the unit sphere and its flat faces just
    // inside it: a ball a little smaller than the sphere is covered.
    float hidingRadius() const override;

    // Leaves out of the mesh every face that lies wholly inside one of the
    // other surfaces (inside the ball its drawing surely covers): no eye
    // outside the surfaces can see it, and on a CPU renderer each of its
    // triangles costs time before the depth test throws it away.
    void hideFacesInside(const std::vector<const Surface*>& others);

    const SphereGeometry& geometry() const { return geometry_; }

private:
    SphereGeometry geometry_;
};
