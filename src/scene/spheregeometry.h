// The sphere mesh of the playing surfaces and the worms: the unit sphere
// drawn at a radius, with outward or inward normals.
#pragma once

#include "scene/unitspheremesh.h"

class SphereGeometry : public UnitSphereMesh {
public:
    SphereGeometry(int rings, int slices, float radius, bool outward);

    // Sends the normal p * normalSign and the vertex p * radius.
    void emitVertex(vec3 p) override;

    float radius() const { return radius_; }
    float normalSign() const { return normalSign_; }

private:
    float radius_ = 1.0f;
    float normalSign_ = 1.0f;
};
