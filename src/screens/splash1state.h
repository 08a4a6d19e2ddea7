// The first screen: the logo switches on like a picture tube (a thin line
// that widens, then opens vertically) above a dark reflection, the picture
// sweeps from soft to sharp, and at 1.5 s the logo's eyes open with a flash
// and start following the pointer. Any key or click leaves it (the Game
// decides that).
#pragma once

#include <memory>

#include "screens/eye.h"
#include "screens/state.h"

class Texture2D;

// The splash's animation at one moment.
struct SplashLook {
    float halfWidth = 0.0f;   // W: half extents of the logo
    float halfHeight = 0.0f;  // H
    bool eyeWhites = false;   // the whites of the eyes are open
    float hfAmount = 0.0f;    // post-processing amounts for this frame
    float ppAmount = 0.0f;
    float blurAmount = 0.0f;

    // t: seconds on the splash; alpha: its fade weight; logoAspect: the
    // picture's width / height; contextAspect: GameContext::aspect().
    static SplashLook at(double t, float alpha, float logoAspect, float contextAspect);
};

class Splash1State : public State {
public:
    explicit Splash1State(GameContext& context);

    void draw(double time, float alpha) override;
    void update(double time, double frameTime, float alpha) override;
    std::optional<LookWish> postLook(double time, float alpha) const override;

    Eye& firstEye() { return *firstEye_; }
    Eye& secondEye() { return *secondEye_; }

private:
    void drawLogo(const SplashLook& look, float alpha);
    void drawEyes(const SplashLook& look, float alpha);

    Texture2D* logo_ = nullptr;
    Texture2D* eyeTexture_ = nullptr;
    std::unique_ptr<Eye> firstEye_;
    std::unique_ptr<Eye> secondEye_;
};
