// The mesh of a torus surface: a grid of points round the tube and round the
// axis, with the shape's (unnormalised) normals times normalScale, sent as
// quad strips in immediate mode. It is drawn without face culling.
#pragma once

#include <vector>

#include "math/torus3.h"
#include "math/vec3.h"
#include "scene/immediatemesh.h"

class TorusGeometry : public ImmediateMesh {
public:
    TorusGeometry(const torus3& shape, int tubeSteps, int axisSteps, float normalScale);

    // Row i goes round the tube (u = 2 pi i / tubeSteps), column j round the
    // axis (v = 2 pi j / axisSteps).
    void build(int tubeSteps, int axisSteps);
    void emitVertex(int i, int j);
    void draw();

    int tubeSteps() const { return tubeSteps_; }
    int axisSteps() const { return axisSteps_; }
    const std::vector<vec3>& positions() const { return positions_; }
    const std::vector<vec3>& normals() const { return normals_; }
    const torus3& shape() const { return shape_; }

private:
    int axisSteps_ = 0;
    int tubeSteps_ = 0;
    std::vector<vec3> positions_;
    std::vector<vec3> normals_;
    torus3 shape_;
    float normalScale_ = 1.0f;
};
