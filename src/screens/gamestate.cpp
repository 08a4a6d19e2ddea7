#include "screens/gamestate.h"

#include <GL/glew.h>

#include <algorithm>

#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "math/srgb.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "scene/camera.h"
#include "scene/computerpilot.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"
#include "scene/splitscreen.h"

namespace {

// The blue of the space behind the levels, display-encoded.
constexpr float BACKGROUND_BLUE = 0.006f;

} // namespace

GameState::GameState(GameContext& context) : State(context), hud_(context)
{
}

GameState::~GameState() = default;

void GameState::newGame(int humans, int ia, int computers)
{
    newGame(humans, ia, RoundSetup(), computers);
}

void GameState::newGame(int humans, int ia, const RoundSetup& setup, int computers)
{
    const LogStep step("newGame");
    humans = std::clamp(humans, 1, MAX_HUMANS);
    ia = std::clamp(ia, 0, MAX_IA);
    computers = std::clamp(computers, 0, settings::MAX_COMPUTERS);

    if (sceneManager_ && !frameRateLogged_)
        logFrameRate("replaced");
    // The previous round goes whole: cameras first, they look into its scene.
    cameras_.clear();
    sceneManager_.reset();
    sceneManager_ = std::make_unique<SceneManager>(context(), humans, ia, setup);

    const auto slots = splitScreen(screenBox(), humans);
    for (int k = 0; k < humans; ++k) {
        const CameraSlot& slot = slots[static_cast<size_t>(k)];
        cameras_.push_back(std::make_unique<Camera>(sceneManager_.get(), slot.playerIndex, slot.viewport,
                                                    screenBox(), context()));
    }

    if (setup.level >= 0 && setup.level < LEVEL_COUNT)
        level_ = setup.level;
    else
        level_ = static_cast<int>(levelChoice_.uniform() * LEVEL_COUNT);
    ShaderPool* pool = context().shaderPool();
    buildLevel(*sceneManager_, level_, pool ? &pool->get("surface") : nullptr);

    // After the level: each worm is placed on it (not clear of the others).
    for (int i = 0; i < humans; ++i)
        sceneManager_->addPlayer(std::make_unique<Player>(sceneManager_.get(), i));
    // The computers after the humans, so that a round without them draws
    // exactly the same numbers as before they existed.
    for (int c = 0; c < computers; ++c) {
        const vec4& colour = settings::COMPUTER_COLORS[c];
        auto pilot = std::make_unique<ComputerPilot>(*sceneManager_, ComputerPilot::temperOf(c));
        sceneManager_->addPlayer(std::make_unique<Player>(sceneManager_.get(), humans + c, std::move(pilot),
                                                          vec3(colour.x, colour.y, colour.z)));
    }
    score_.startRound(static_cast<int>(sceneManager_->players().size()));
    roundTime_ = 0.0;
    roundFrames_ = 0;
    frameRateLogged_ = false;
}

void GameState::update(double time, double frameTime, float)
{
    if (!sceneManager_)
        return;
    sceneManager_->update(time, frameTime);
    for (const auto& camera : cameras_)
        camera->update(time, frameTime);
    roundTime_ += frameTime;
    ++roundFrames_;
    if (score_.update(*sceneManager_))
        logFrameRate("decided");
}

void GameState::logFrameRate(const char* how)
{
    frameRateLogged_ = true;
    const double fps = roundTime_ > 0.0 ? roundFrames_ / roundTime_ : 0.0;
    FileLogger::instance().log(Logger::INFO, strFormat("round %s after %.1f s: %d frames, %.1f fps on average", how,
                                                       roundTime_, roundFrames_, fps));
}

void GameState::draw(double time, float alpha)
{
    if (static_cast<double>(alpha) <= 0.001 || !sceneManager_)
        return;
    const box2 area = context().inTarget(screenBox());
    RenderPass pass;
    pass.viewport(area).screenSpace(1.0f).overlay();
    {
        // The background: a very dark blue over the whole game area, opaque
        // whatever the fade, chosen in display terms like the tints. Cleared,
        // not drawn: a software renderer fills a clear of the whole target
        // without shading a pixel, where a quad cost a frame's worth of work.
        RenderPass background;
        glScissor(area.x0, area.y0, area.width(), area.height());
        background.enable({GL_SCISSOR_TEST});
        const float blue = frameInLinearLight() ? srgbToLinear(BACKGROUND_BLUE) : BACKGROUND_BLUE;
        glClearColor(0.0f, 0.0f, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    for (const auto& camera : cameras_) {
        camera->draw(time, static_cast<double>(alpha));
        box2 view;
        if (settings::hud && alpha >= 0.05f && camera->viewport(alpha, view)) {
            const int player = camera->playerIndex();
            hud_.draw(view, player, Hud::lines(player, score_.wins(player), roundTime_, score_.decided()), alpha);
        }
    }

    setHFAmount(HFAmount() * (1.0f - alpha) + 1.0f * alpha);
    setPPAmount(PPAmount() * (1.0f - alpha) + 0.7f * alpha);
    setBlurAmount(blurAmount() * (1.0f - alpha) + 1.0f * alpha);
}
