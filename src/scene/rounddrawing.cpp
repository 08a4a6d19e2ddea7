#include "scene/rounddrawing.h"

#include <GL/glew.h>

#include "core/assert.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "scene/camera.h"
#include "scene/gamecontext.h"
#include "scene/particledrawing.h"
#include "scene/player.h"
#include "scene/playerdrawing.h"
#include "scene/powerup.h"
#include "scene/powerupdrawing.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"
#include "scene/surface.h"
#include "scene/surfacemesh.h"
#include "scene/wormpalette.h"

RoundDrawing::RoundDrawing(const SceneManager& scene, GameContext& context) : scene_(&scene), context_(&context)
{
    std::vector<const SurfaceMesh*> all;
    for (const auto& surface : scene.surfaces()) {
        surfaces_.push_back(makeSurfaceMesh(*surface));
        all.push_back(surfaces_.back().get());
    }
    // Where the shapes overlap, the parts buried inside another are never seen.
    for (const auto& mesh : surfaces_)
        if (auto* sphere = dynamic_cast<SphereSurfaceMesh*>(mesh.get()))
            sphere->hideFacesInside(all);
    for (size_t i = 0; i < scene.players().size(); ++i)
        players_.push_back(std::make_unique<PlayerDrawing>());
    for (int i = 0; i < SceneManager::POWERUP_POOL; ++i)
        powerups_.push_back(std::make_unique<PowerupDrawing>());
}

RoundDrawing::~RoundDrawing() = default;

void RoundDrawing::draw(double, const mat4&, const mat4& inverseView)
{
    // The drawing is made for the scene as the round set it up.
    ORBIVEX_ASSERT(surfaces_.size() == scene_->surfaces().size() && players_.size() == scene_->players().size());
    ShaderPool& pool = *context_->shaderPool();
    Shader& surfaceShader = pool.get("surface");
    surfaceShader.setMat4("invCameraMatrix", inverseView);
    // The near plane's corners lie within a few times its distance of the
    // eye in any view this game opens: a surface farther than this from the
    // eye is never cut open by it, so what it hides stays hidden.
    constexpr float NEAR_CLEARANCE = 5.0f * Camera::NEAR_PLANE;
    const vec3 eye = inverseView.transformPoint(vec3(0.0f, 0.0f, 0.0f));
    shadows_.clear();
    for (const auto& mesh : surfaces_) {
        const float hiding = mesh->hidingRadius();
        if (hiding > 0.0f)
            shadows_.emplace_back(mesh->surface().inverseModelMatrix(), hiding, eye, NEAR_CLEARANCE);
    }
    RenderPass pass;
    pass.enable({GL_DEPTH_TEST, GL_CULL_FACE}).disable({GL_BLEND, GL_ALPHA_TEST}).depthFunc(GL_LEQUAL);
    for (const auto& mesh : surfaces_) {
        const Placement placed(mesh->surface().modelMatrix());
        mesh->draw(surfaceShader);
    }

    drawParticles(scene_->particles(), pool, static_cast<float>(context_->width()) * 10.0f / 1024.0f, 1.0f);

    // Power-ups and worms are blended like the sparks (the worms' colours
    // carry an alpha above 1, which lifts them a little over what is behind).
    pass.translucent();

    useLinearLightVariant(pool, "bodyball", "POWERUP");
    for (int i = 0; i < scene_->activePowerups(); ++i) {
        const Powerup& powerup = scene_->powerup(i);
        const Placement placed(powerup.modelMatrix());
        powerups_[static_cast<size_t>(powerup.number())]->draw(powerup);
    }

    const bool safe = context_->hasSettings() && context_->settings().colourBlindSafe();
    for (size_t i = 0; i < players_.size(); ++i) {
        const Player& worm = *scene_->players()[i];
        const Placement placed(worm.modelMatrix());
        players_[i]->draw(worm, shownWormColour(*scene_, static_cast<int>(i), safe), pool, shadows_);
    }
    currentGLState().check();
}
