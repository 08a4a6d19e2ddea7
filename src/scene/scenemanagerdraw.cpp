// The scene as one camera sees it: surfaces first (depth-tested, culled),
// then the particles, the power-ups and the worms.
#include <GL/glew.h>

#include "context/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/shaders.h"
#include "res/shaderpool.h"
#include "scene/player.h"
#include "scene/powerup.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"
#include "scene/surface.h"

void SceneManager::draw(double time, const mat4&, const mat4& inverseView)
{
    GLState& gl = currentGLState();
    shaderPool_->get("surface").setMat4("invCameraMatrix", inverseView);
    gl.enable({GL_DEPTH_TEST, GL_CULL_FACE});
    gl.disable({GL_BLEND, GL_ALPHA_TEST});
    glDepthFunc(GL_LEQUAL);
    for (const auto& surface : surfaces_)
        surface->drawTransformed(time);

    particles_.draw(static_cast<float>(context_->width()) * 10.0f / 1024.0f, 1.0f);

    useLinearLightShader(*shaderPool_, "powerup");
    for (int i = 0; i < activePowerups_; ++i)
        powerups_[static_cast<size_t>(i)]->drawTransformed(time);

    for (const auto& player : players_)
        player->drawTransformed(time);
    gl.check();
}
