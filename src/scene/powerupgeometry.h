// The power-up's ball: the unit sphere with outward normals, scaled by the
// power-up's own model matrix.
#pragma once

#include "scene/unitspheremesh.h"

class PowerupGeometry : public UnitSphereMesh {
public:
    PowerupGeometry(int rings, int slices);

    // Sends p as both the normal and the vertex.
    void emitVertex(vec3 p) override;
};
