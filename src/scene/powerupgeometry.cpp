/*
 * Feeds each sphere point as its own normal, true at unit radius.
 */
#include "scene/powerupgeometry.h"

PowerupGeometry::PowerupGeometry(int rings, int slices)
{
    build(rings, slices);
}

void PowerupGeometry::emitVertex(vec3 p)
{
    sendVertex(p, p);
}
