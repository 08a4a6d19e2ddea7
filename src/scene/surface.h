// The ground of a round: closed shapes fixed in the world by an affine
// transform given at construction (non-uniform scales make ellipsoids of the
// unit sphere). Surfaces never move, so the inverse is computed once here:
// every worm probes every surface with many rays a frame.
#pragma once

#include "math/mat4.h"
#include "scene/gameobject.h"

class Surface : public GameObject {
public:
    mat4 modelMatrix() const override { return transform_; }
    mat4 inverseModelMatrix() const override { return inverseTransform_; }

protected:
    // A singular transform (a zero scale) is not supported: its inverse holds
    // infinities or NaNs and every ray then misses or yields NaN.
    Surface(SceneManager* sceneManager, const mat4& transform);

private:
    mat4 transform_;
    mat4 inverseTransform_;
};

// A surface tested by formula, never against triangles: the mesh the round's
// drawing makes of it (scene/surfacemesh.h) is only ever drawn.
class NonMeshSurface : public Surface {
protected:
    NonMeshSurface(SceneManager* sceneManager, const mat4& transform) : Surface(sceneManager, transform) {}
};
