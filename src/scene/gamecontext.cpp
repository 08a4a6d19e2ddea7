/*
 * Holds what the screens share and hands it back through plain accessors. The constructor stores
 * the pointers as they are, without taking ownership, so the objects behind them must outlive the
 * context. The mouse state and target origin change later through the setters, and inTarget() uses
 * whichever origin was set last.
 */
#include "scene/gamecontext.h"

#include <cmath>

GameContext::GameContext(int height, int width, ShaderPool* shaderPool, Textures* textures, BitmapFont* font,
                         box2 viewport, SoundManager* soundManager)
    : width_(width), height_(height), shaderPool_(shaderPool),
      soundManager_(soundManager), textures_(textures), font_(font), viewport_(viewport),
      mousePosition_(0.0f, 0.0f), mouseVelocity_(0.0f, 0.0f)
{
}

Textures* GameContext::textures() const { return textures_; }
int GameContext::width() const { return width_; }
int GameContext::height() const { return height_; }

ShaderPool* GameContext::shaderPool() const { return shaderPool_; }
BitmapFont* GameContext::font() const { return font_; }
box2 GameContext::viewport() const { return viewport_; }

float GameContext::aspect() const
{
    // The ratio is cut to its whole part: 1280 by 720 is 1.78 and gives 1, while a viewport
    // narrower than high gives 0. Zero height gives 1 and skips the division.
    return viewport_.height() != 0 ? static_cast<float>(std::trunc(viewport_.aspectRatio())) : 1.0f;
}

bool GameContext::mouseDown() const { return mouseDown_; }
void GameContext::setMouseDown(bool down) { mouseDown_ = down; }
vec2 GameContext::mousePosition() const { return mousePosition_; }
void GameContext::setMousePosition(vec2 position) { mousePosition_ = position; }
vec2 GameContext::mouseVelocity() const { return mouseVelocity_; }
void GameContext::setMouseVelocity(vec2 velocity) { mouseVelocity_ = velocity; }
SoundManager* GameContext::soundManager() const { return soundManager_; }

void GameContext::setTargetOrigin(int x, int y)
{
    targetX_ = x;
    targetY_ = y;
}

box2 GameContext::inTarget(const box2& area) const
{
    return box2(area.x0 + targetX_, area.y0 + targetY_, area.x1 + targetX_, area.y1 + targetY_);
}
