/*
 * Builds a level by adding one scaled unit sphere after another to the scene, which takes
 * ownership of each.
 */
#include "scene/levels.h"

#include <memory>

#include "math/mat4.h"
#include "core/assert.h"
#include "scene/scenemanager.h"
#include "scene/spheresurface.h"

namespace {

mat4 placed(float x, float y, float z, float sx, float sy, float sz)
{
    // The scale applies first and the translation second, so the offsets are in world units and
    // are not shrunk by the scale.
    return mat4::translation(x, y, z) * mat4::scale(sx, sy, sz);
}

} // namespace

void buildLevel(SceneManager& scene, int level)
{
    ORBIVEX_ASSERT(level >= 0 && level < LEVEL_COUNT);
    auto add = [&](const mat4& transform) { scene.addSurface(std::make_unique<SphereSurface>(&scene, transform)); };
    switch (level) {
    case 0:
        add(mat4::scale(0.8f, 0.8f, 0.8f));
        break;
    case 1:
        add(mat4::scale(1.0f, 1.0f, 0.2f));
        break;
    case 2:
        // The bar reaches 1.6 along y and the balls span 0.4 to 2.0 on each side, so its ends are
        // buried in them.
        add(placed(0.0f, 0.0f, 0.0f, 0.2f, 1.6f, 0.2f));
        add(placed(0.0f, -1.2f, 0.0f, 0.8f, 0.8f, 0.8f));
        add(placed(0.0f, 1.2f, 0.0f, 0.8f, 0.8f, 0.8f));
        break;
    // Level 3 lands here, the only value in range without its own case.
    default:
        add(mat4::scale(0.7f, 0.7f, 0.7f));
        add(mat4::scale(0.3f, 0.3f, 2.0f));
        add(mat4::scale(0.3f, 2.0f, 0.3f));
        add(mat4::scale(2.0f, 0.3f, 0.3f));
        break;
    }
}
