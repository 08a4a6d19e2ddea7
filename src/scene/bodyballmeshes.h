// The ball meshes of the worms' bodies, shared by every worm: four levels of
// detail of radius 0.04 with outward normals, (rings, slices) = (20, 40),
// (10, 20), (5, 10) and (3, 5). They are built together the first time any
// is asked for and kept until the process ends; the body is drawn with the
// (5, 10) one.
#pragma once

#include "scene/spheregeometry.h"

class BodyBallMeshes {
public:
    static constexpr int COUNT = 4;
    static constexpr float RADIUS = 0.04f;

    // Builds the four meshes unless that was already done.
    static void ensureBuilt();
    // Detail level 0 (finest) to 3 (coarsest).
    static SphereGeometry& level(int detail);
    // The mesh the body balls are drawn with: level 2, (5, 10).
    static SphereGeometry& drawn() { return level(2); }
    static bool built();
};
