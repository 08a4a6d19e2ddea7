#include "scene/torusgeometry.h"

#include "math/common.h"
#include "core/assert.h"

TorusGeometry::TorusGeometry(const torus3& shape, int tubeSteps, int axisSteps, float normalScale)
    : shape_(shape), normalScale_(normalScale)
{
    build(tubeSteps, axisSteps);
}

void TorusGeometry::build(int tubeSteps, int axisSteps)
{
    ORBIVEX_ASSERT(tubeSteps >= 1 && axisSteps >= 1);
    tubeSteps_ = tubeSteps;
    axisSteps_ = axisSteps;
    const size_t count = static_cast<size_t>(tubeSteps * axisSteps);
    positions_.resize(count);
    normals_.resize(count);
    for (int i = 0; i < tubeSteps; ++i)
        for (int j = 0; j < axisSteps; ++j) {
            const float u = static_cast<float>(2.0 * scalar::PI * i / tubeSteps);
            const float v = static_cast<float>(2.0 * scalar::PI * j / axisSteps);
            const size_t index = static_cast<size_t>(i * axisSteps + j);
            positions_[index] = shape_.point(u, v);
            normals_[index] = shape_.normal(u, v) * normalScale_;
        }
}

void TorusGeometry::emitVertex(int i, int j)
{
    const size_t index = static_cast<size_t>(i * axisSteps_ + j);
    sendVertex(normals_[index], positions_[index]);
}

void TorusGeometry::draw()
{
    for (int i = 0; i + 1 < tubeSteps_; ++i) {
        beginPrimitive(GL_QUAD_STRIP);
        emitVertex(i, 0);
        emitVertex(i + 1, 0);
        for (int j = axisSteps_ - 1; j >= 0; --j) {
            emitVertex(i, j);
            emitVertex(i + 1, j);
        }
        endPrimitive();
    }
    // The band that closes the tube, from the last row back to row 0.
    const int last = tubeSteps_ - 1;
    beginPrimitive(GL_QUAD_STRIP);
    for (int j = 0; j < axisSteps_; ++j) {
        emitVertex(last, j);
        emitVertex(0, j);
    }
    emitVertex(last, 0);
    emitVertex(0, 0);
    endPrimitive();
}
