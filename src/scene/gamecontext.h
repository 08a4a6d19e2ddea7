// What every screen of the game shares: the settings, the resource pools,
// the font, the sound manager, the viewport and the mouse. The Game owns all
// of it; the context only points.
#pragma once

#include "math/box2.h"
#include "math/vec2.h"

class ShaderPool;
class Textures;
class BitmapFont;
class SoundManager;
class Settings;

class GameContext {
public:
    // Height before width: the order the Game hands the viewport size over.
    GameContext(int height, int width, ShaderPool* shaderPool, Textures* textures, BitmapFont* font,
                box2 viewport, SoundManager* soundManager);
    // The same, with the game's settings, which the screens read.
    GameContext(Settings& settings, int height, int width, ShaderPool* shaderPool, Textures* textures,
                BitmapFont* font, box2 viewport, SoundManager* soundManager)
        : GameContext(height, width, shaderPool, textures, font, viewport, soundManager)
    {
        settings_ = &settings;
    }
    ~GameContext() = default;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Only a context built with settings has them (a round's tests read none).
    Settings& settings() const { return *settings_; }
    bool hasSettings() const { return settings_ != nullptr; }
    Textures* textures() const;
    int width() const;
    int height() const;
    ShaderPool* shaderPool() const;
    BitmapFont* font() const;
    box2 viewport() const;
    // The whole part of the viewport's width over its height, not the ratio
    // itself (that is viewport().aspectRatio()): 1 for every game area the
    // program builds (1.25 to 16/9), and the splash logo's size and the
    // mouse's motion are tuned to that 1.
    float aspect() const;
    bool mouseDown() const;
    void setMouseDown(bool down);
    vec2 mousePosition() const;
    void setMousePosition(vec2 position);
    vec2 mouseVelocity() const;
    void setMouseVelocity(vec2 velocity);
    SoundManager* soundManager() const;

    // Where the game area's corner lies in the frame the screens draw into:
    // (0, 0) in the post-processing's off-screen frame, the viewport's corner
    // when they draw straight into the window. The Game sets it each frame.
    void setTargetOrigin(int x, int y);
    // A box given in game-area pixels (from 0, 0), as it lies in that frame:
    // the viewport of a screen's drawing pass.
    box2 inTarget(const box2& area) const;

private:
    Settings* settings_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    ShaderPool* shaderPool_ = nullptr;
    SoundManager* soundManager_ = nullptr;
    Textures* textures_ = nullptr;
    BitmapFont* font_ = nullptr;
    box2 viewport_;
    vec2 mousePosition_;
    vec2 mouseVelocity_;
    bool mouseDown_ = false;
    int targetX_ = 0;
    int targetY_ = 0;
};
