// The ground of a round: closed shapes fixed in the world by an affine
// transform given at construction (non-uniform scales make ellipsoids of the
// unit sphere). Surfaces never move, so the inverse is computed once here:
// every worm probes every surface with many rays a frame.
#pragma once

#include "math/mat4.h"
#include "scene/gameobject.h"

class Shader;

class Surface : public GameObject {
public:
    mat4 modelMatrix() const override { return transform_; }
    mat4 inverseModelMatrix() const override { return inverseTransform_; }
    // The radius of a ball around the origin of the surface's own
    // coordinates that its drawing surely covers, opaque and depth-tested,
    // from outside: whatever that ball hides from an eye cannot show. Zero
    // for a surface that may hide nothing.
    virtual float hidingRadius() const { return 0.0f; }

protected:
    // A singular transform (a zero scale) is not supported: its inverse holds
    // infinities or NaNs and every ray then misses or yields NaN.
    Surface(SceneManager* sceneManager, const mat4& transform);

private:
    mat4 transform_;
    mat4 inverseTransform_;
};

// A surface tested by formula, never against its triangles; the mesh is only
// drawn, with a shader shared through the shader pool.
class NonMeshSurface : public Surface {
public:
    virtual Shader& shader() const { return *shader_; }
    // Null for a surface of a scene without GL.
    Shader* shaderOrNull() const { return shader_; }

protected:
    NonMeshSurface(SceneManager* sceneManager, const mat4& transform, Shader* shader)
        : Surface(sceneManager, transform), shader_(shader)
    {
    }

private:
    Shader* shader_ = nullptr; // owned by the shader pool
};
