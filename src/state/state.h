// A screen of the program (splash, menu, the round in play). The Game updates
// and draws the current state and, while a cross-fade runs, the previous one,
// each with its weight alpha. States reach shared services only through the
// GameContext, never the Game.
#pragma once

#include "math/box2.h"
#include "math/vec2.h"

class GameContext;
class Textures;
class BitmapFont;
class SoundManager;

class State {
public:
    explicit State(GameContext& context) : context_(&context) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual float setBlurAmount(float amount);
    virtual float setPPAmount(float amount);
    virtual float setHFAmount(float amount);
    virtual float blurAmount() const;
    virtual float PPAmount() const;
    virtual float HFAmount() const;
    virtual vec2 mousePosition() const;
    virtual Textures* textures() const;
    virtual BitmapFont* font() const;
    virtual SoundManager* soundManager() const;
    // The whole viewport in pixels, from (0, 0): where a state draws.
    virtual box2 screenBox() const;

    // time: seconds since the state became current; alpha: its fade weight.
    virtual void draw(double time, float alpha) = 0;
    virtual void update(double time, double frameTime, float alpha) = 0;

    GameContext& context() const { return *context_; }

private:
    GameContext* context_ = nullptr;
};
