/*
 * Builds a process-wide array of sphere meshes at the first request for any level and hands out
 * references into it.
 */
#include "scene/bodyballmeshes.h"

#include <memory>

#include "misc/assert.h"

namespace {

std::unique_ptr<SphereGeometry> meshes[BodyBallMeshes::COUNT];
// Set only after the fourth mesh exists.
bool meshesBuilt = false;

} // namespace

void BodyBallMeshes::ensureBuilt()
{
    if (meshesBuilt)
        return;
    const int rings[COUNT] = {20, 10, 5, 3};
    const int slices[COUNT] = {40, 20, 10, 5};
    for (int i = 0; i < COUNT; ++i)
        meshes[i] = std::make_unique<SphereGeometry>(rings[i], slices[i], RADIUS, true);
    // If a mesh throws, the flag stays false and the next call builds all four again.
    meshesBuilt = true;
}

SphereGeometry& BodyBallMeshes::level(int detail)
{
    ORBIVEX_ASSERT(detail >= 0 && detail < COUNT);
    ensureBuilt();
    return *meshes[detail];
}

bool BodyBallMeshes::built()
{
    return meshesBuilt;
}
