// A playing surface that is the unit sphere placed by its transform: a ball
// or an ellipsoid of any size and position.
#pragma once

#include "scene/surface.h"

class SphereSurface : public NonMeshSurface {
public:
    SphereSurface(SceneManager* sceneManager, const mat4& transform);

    // The closed-form unit-sphere test: the entry point from outside, the
    // exit point from inside or on the sphere.
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override;
    // The box from (-1, -1, -1) to (1, 1, 1).
    void updateBounds() override;
};
