#include "scene/unitspheremesh.h"

#include <algorithm>
#include <cmath>

#include "math/common.h"
#include "core/assert.h"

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

int UnitSphereMesh::faceCorners(int row, int slice, vec3 corners[4]) const
{
    ORBIVEX_ASSERT(0 <= row && row < rings_ && 0 <= slice && slice < slices_);
    const int next = (slice + 1) % slices_;
    if (row == 0) {
        corners[0] = southPole_;
        corners[1] = vertexAt(0, slice);
        corners[2] = vertexAt(0, next);
        return 3;
    }
    if (row == rings_ - 1) {
        corners[0] = northPole_;
        corners[1] = vertexAt(rings_ - 2, next);
        corners[2] = vertexAt(rings_ - 2, slice);
        return 3;
    }
    corners[0] = vertexAt(row - 1, slice);
    corners[1] = vertexAt(row, slice);
    corners[2] = vertexAt(row, next);
    corners[3] = vertexAt(row - 1, next);
    return 4;
}

void UnitSphereMesh::hideFaces(const std::function<bool(const vec3* corners, int count)>& buried)
{
    shown_.assign(static_cast<size_t>(rings_ * slices_), 1);
    for (int row = 0; row < rings_; ++row)
        for (int slice = 0; slice < slices_; ++slice) {
            vec3 corners[4];
            const int count = faceCorners(row, slice, corners);
            if (buried(corners, count))
                shown_[static_cast<size_t>(row * slices_ + slice)] = 0;
        }
    list_.clear(); // recorded again with the faces now shown
}

bool UnitSphereMesh::faceShown(int row, int slice) const
{
    return shown_.empty() || shown_[static_cast<size_t>(row * slices_ + slice)] != 0;
}

int UnitSphereMesh::hiddenFaces() const
{
    return static_cast<int>(std::count(shown_.begin(), shown_.end(), 0));
}

template <class Send> void UnitSphereMesh::forEachShownRun(int row, Send send) const
{
    int first = -1;
    for (int slice = 0; slice <= slices_; ++slice) {
        const bool shown = slice < slices_ && faceShown(row, slice);
        if (shown && first < 0)
            first = slice;
        if (!shown && first >= 0) {
            send(first, slice);
            first = -1;
        }
    }
}

void UnitSphereMesh::draw()
{
    const int lastRow = rings_ - 2;
    // Slice j runs from vertex j to vertex j + 1; the last one wraps round.
    auto at = [this](int row, int slice) { return vertexAt(row, slice % slices_); };

    // South cap, increasing phi seen from below.
    forEachShownRun(0, [&](int first, int end) {
        beginPrimitive(GL_TRIANGLE_FAN);
        emitVertex(southPole_);
        for (int j = first; j <= end; ++j)
            emitVertex(at(0, j));
        endPrimitive();
    });

    // Bands: each quad runs (r, j), (r + 1, j), (r + 1, j + 1), (r, j + 1).
    for (int r = 0; r < lastRow; ++r)
        forEachShownRun(r + 1, [&](int first, int end) {
            beginPrimitive(GL_QUAD_STRIP);
            for (int j = first; j <= end; ++j) {
                emitVertex(at(r, j));
                emitVertex(at(r + 1, j));
            }
            endPrimitive();
        });

    // North cap, decreasing phi seen from above.
    forEachShownRun(rings_ - 1, [&](int first, int end) {
        beginPrimitive(GL_TRIANGLE_FAN);
        emitVertex(northPole_);
        for (int j = end; j >= first; --j)
            emitVertex(at(lastRow, j));
        endPrimitive();
    });
}
