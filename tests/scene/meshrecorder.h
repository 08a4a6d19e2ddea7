// Test helper: a mesh that records the primitives it would send to GL, and
// the faces those primitives make, so that meshes can be checked without a
// GL context.
#pragma once

#include <GL/glew.h>

#include <array>
#include <vector>

#include "math/vec3.h"

struct RecordedVertex {
    vec3 normal;
    vec3 position;
};

struct RecordedPrimitive {
    GLenum mode = 0;
    std::vector<RecordedVertex> vertices;
};

// The triangles and quads of the recorded primitives, corners in the order GL
// walks them (that order decides the facing).
inline std::vector<std::vector<vec3>> facesOf(const std::vector<RecordedPrimitive>& primitives)
{
    std::vector<std::vector<vec3>> faces;
    for (const RecordedPrimitive& p : primitives) {
        const auto& v = p.vertices;
        if (p.mode == GL_TRIANGLE_FAN) {
            for (size_t k = 1; k + 1 < v.size(); ++k)
                faces.push_back({v[0].position, v[k].position, v[k + 1].position});
        } else if (p.mode == GL_QUAD_STRIP) {
            for (size_t k = 0; k + 3 < v.size(); k += 2)
                faces.push_back({v[k].position, v[k + 1].position, v[k + 3].position, v[k + 2].position});
        }
    }
    return faces;
}

// Wraps any ImmediateMesh subclass and records instead of drawing.
template <class Mesh>
class Recording : public Mesh {
public:
    using Mesh::Mesh;

    std::vector<RecordedPrimitive> primitives;
    bool open = false;

protected:
    void beginPrimitive(GLenum mode) override
    {
        open = true;
        primitives.push_back(RecordedPrimitive{mode, {}});
    }
    void endPrimitive() override { open = false; }
    void sendVertex(vec3 normal, vec3 position) override
    {
        if (open)
            primitives.back().vertices.push_back(RecordedVertex{normal, position});
        else
            primitives.push_back(RecordedPrimitive{0, {RecordedVertex{normal, position}}}); // outside a block
    }
};
