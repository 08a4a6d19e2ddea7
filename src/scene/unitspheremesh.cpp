#include "scene/unitspheremesh.h"

#include <cmath>

#include "math/common.h"
#include "misc/assert.h"

void UnitSphereMesh::build(int rings, int slices)
{
    // At least one vertex row: the two caps share it.
    ORBIVEX_ASSERT(rings >= 2 && slices >= 1);
    rings_ = rings;
    slices_ = slices;
    vertices_.resize(static_cast<size_t>((rings - 1) * slices));
    northPole_ = vec3(0.0f, 0.0f, 1.0f);
    southPole_ = vec3(0.0f, 0.0f, -1.0f);
    for (int i = 0; i <= rings - 2; ++i) {
        const double theta = scalar::PI * (static_cast<double>(i + 1) / (rings + 1) - 0.5);
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * scalar::PI * j / slices;
            vertices_[static_cast<size_t>(i * slices + j)] =
                vec3(static_cast<float>(std::cos(phi) * std::cos(theta)),
                     static_cast<float>(std::sin(phi) * std::cos(theta)), static_cast<float>(std::sin(theta)));
        }
    }
}

vec3 UnitSphereMesh::vertexAt(int row, int slice) const
{
    return vertices_[static_cast<size_t>(row * slices_ + slice)];
}

void UnitSphereMesh::drawStatic()
{
    list_.call([this] { draw(); });
}

void UnitSphereMesh::draw()
{
    const int lastRow = rings_ - 2;

    // South cap, increasing phi seen from below.
    beginPrimitive(GL_TRIANGLE_FAN);
    emitVertex(southPole_);
    for (int j = 0; j < slices_; ++j)
        emitVertex(vertexAt(0, j));
    emitVertex(vertexAt(0, 0));
    endPrimitive();

    // Bands: each quad runs (r, j), (r + 1, j), (r + 1, j + 1), (r, j + 1).
    for (int r = 0; r < lastRow; ++r) {
        beginPrimitive(GL_QUAD_STRIP);
        for (int j = 0; j < slices_; ++j) {
            emitVertex(vertexAt(r, j));
            emitVertex(vertexAt(r + 1, j));
        }
        emitVertex(vertexAt(r, 0));
        emitVertex(vertexAt(r + 1, 0));
        endPrimitive();
    }

    // North cap, decreasing phi seen from above.
    beginPrimitive(GL_TRIANGLE_FAN);
    emitVertex(northPole_);
    emitVertex(vertexAt(lastRow, 0));
    for (int j = slices_ - 1; j >= 0; --j)
        emitVertex(vertexAt(lastRow, j));
    endPrimitive();
}
