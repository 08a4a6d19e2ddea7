/*
 * Turns each unit-sphere point into a vertex, reusing the point as its normal because its length
 * is one.
 */
#include "scene/spheregeometry.h"

SphereGeometry::SphereGeometry(int rings, int slices, float radius, bool outward)
{
    build(rings, slices);
    normalSign_ = outward ? 1.0f : -1.0f;
    radius_ = radius;
}

void SphereGeometry::emitVertex(vec3 p)
{
    sendVertex(p * normalSign_, p * radius_);
}
