// The scene as one camera sees it: surfaces first (depth-tested, culled),
// then the particles, the power-ups and the worms.
#include <GL/glew.h>

#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "res/shaderpool.h"
#include "scene/camera.h"
#include "scene/player.h"
#include "scene/powerup.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"
#include "scene/surface.h"

void SceneManager::draw(double time, const mat4&, const mat4& inverseView)
{
    shaderPool_->get("surface").setMat4("invCameraMatrix", inverseView);
    // The near plane's corners lie within a few times its distance of the
    // eye in any view this game opens: a surface farther than this from the
    // eye is never cut open by it, so what it hides stays hidden.
    constexpr float NEAR_CLEARANCE = 5.0f * Camera::NEAR_PLANE;
    const vec3 eye = inverseView.transformPoint(vec3(0.0f, 0.0f, 0.0f));
    shadows_.clear();
    for (const auto& surface : surfaces_) {
        const float hiding = surface->hidingRadius();
        if (hiding > 0.0f)
            shadows_.emplace_back(surface->inverseModelMatrix(), hiding, eye, NEAR_CLEARANCE);
    }
    RenderPass pass;
    pass.enable({GL_DEPTH_TEST, GL_CULL_FACE}).disable({GL_BLEND, GL_ALPHA_TEST}).depthFunc(GL_LEQUAL);
    for (const auto& surface : surfaces_)
        surface->drawTransformed(time);

    particles_.draw(static_cast<float>(context_->width()) * 10.0f / 1024.0f, 1.0f);

    // Power-ups and worms are blended like the sparks (the worms' colours
    // carry an alpha above 1, which lifts them a little over what is behind).
    pass.translucent();

    useLinearLightVariant(*shaderPool_, "bodyball", "POWERUP");
    for (int i = 0; i < activePowerups_; ++i)
        powerups_[static_cast<size_t>(i)]->drawTransformed(time);

    for (const auto& player : players_)
        player->drawTransformed(time);
    currentGLState().check();
}
