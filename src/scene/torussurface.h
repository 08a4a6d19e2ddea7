// A torus-shaped surface around its local z axis. No level uses it: it is
// drawn (without face culling, its mesh winding is not set up for the
// mirrored view) but never hit by rays, so worms cannot crawl on it.
#pragma once

#include "math/torus3.h"
#include "scene/surface.h"
#include "scene/torusgeometry.h"

class TorusSurface : public NonMeshSurface {
public:
    static constexpr int TUBE_STEPS = 24;
    static constexpr int AXIS_STEPS = 64;

    TorusSurface(SceneManager* sceneManager, const mat4& transform, const torus3& shape);
    TorusSurface(SceneManager* sceneManager, const mat4& transform, const torus3& shape, Shader* shader);

    // Never a hit: there is no ray-torus test. The outputs are NaN.
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override;
    // Like a sphere surface, but switches face culling off (and leaves it off).
    void draw(double time) override;
    // +-(R + b) across the axis, +-a along it.
    void updateBounds() override;

    const torus3& shape() const { return shape_; }
    const TorusGeometry& geometry() const { return geometry_; }

private:
    torus3 shape_;
    TorusGeometry geometry_;
};
