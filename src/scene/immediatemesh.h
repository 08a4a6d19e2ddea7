// The GL end of the mesh builders: opens and closes immediate-mode blocks and
// sends one normal and one vertex at a time. The three calls are virtual so
// that a test can record what a mesh sends without a GL context.
#pragma once

#include <GL/glew.h>

#include <vector>

#include "math/vec3.h"

class ImmediateMesh {
public:
    virtual ~ImmediateMesh() = default;

protected:
    virtual void beginPrimitive(GLenum mode);
    virtual void endPrimitive();
    // glNormal3fv, then the GL state's vertex-list call with a list of one.
    virtual void sendVertex(vec3 normal, vec3 position);

private:
    // Reused for every vertex: drawing allocates nothing.
    std::vector<vec3> oneVertex_ = std::vector<vec3>(1);
};
