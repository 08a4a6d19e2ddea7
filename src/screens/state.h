// A screen of the program (splash, menu, the round in play). The Game updates
// and draws the current state and, while a cross-fade runs, the previous one,
// each with its weight alpha. States reach shared services only through the
// GameContext, never the Game.
#pragma once

#include "math/box2.h"
#include "math/vec2.h"
#include "render/postlook.h"

#include <optional>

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

    vec2 mousePosition() const;
    Textures* textures() const;
    BitmapFont* font() const;
    SoundManager* soundManager() const;
    // The whole viewport in pixels, from (0, 0): where a state draws.
    box2 screenBox() const;

    // time: seconds since the state became current; alpha: its fade weight.
    virtual void draw(double time, float alpha) = 0;
    virtual void update(double time, double frameTime, float alpha) = 0;

    // The post-processing look this screen wants at this moment, and the
    // weight it pulls with (its fade weight, as a rule); nothing when it
    // shows nothing. The Game blends the screens' wishes in drawing order.
    struct LookWish {
        PostLook look;
        float weight = 0.0f;
    };
    virtual std::optional<LookWish> postLook(double time, float alpha) const = 0;

    GameContext& context() const { return *context_; }

private:
    GameContext* context_ = nullptr;
};
