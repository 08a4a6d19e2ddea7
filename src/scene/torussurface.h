// A torus-shaped surface around its local z axis. No level uses it: it is
// drawn but never hit by rays, so worms cannot crawl on it.
#pragma once

#include "math/torus3.h"
#include "scene/surface.h"

class TorusSurface : public NonMeshSurface {
public:
    TorusSurface(SceneManager* sceneManager, const mat4& transform, const torus3& shape);

    // Never a hit: there is no ray-torus test. The outputs are NaN.
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override;
    // +-(R + b) across the axis, +-a along it.
    void updateBounds() override;

    const torus3& shape() const { return shape_; }

private:
    torus3 shape_;
};
