/*
 * Moves and draws a pupil that alternates between looking ahead and leaning towards the mouse.
 * update advances the timer, tracking amount and jitter, which pupilCentre turns into a screen
 * position for draw. With a partner, the last two come from it, so it must outlive this eye and be
 * updated too.
 */
#include "screens/eye.h"

#include <cmath>

#include "scene/gamecontext.h"
#include "res/textures.h"
#include "screens/sprite.h"

vec2 bellPair(Random& random)
{
    // Separate statements fix the order of the draws, which constructor arguments would not, so a
    // seed replays identically.
    const double u1 = random.uniform();
    const double u2 = random.uniform();
    const double u3 = random.uniform();
    const double u4 = random.uniform();
    const double u5 = random.uniform();
    const double u6 = random.uniform();
    return vec2(static_cast<float>((u1 + u2 + u3 - 1.5) / 1.5), static_cast<float>((u4 + u5 + u6 - 1.5) / 1.5));
}

Eye::Eye(GameContext& context, vec2 position, float size, const Eye* partner)
    : size_(size), position_(position), context_(context),
      texture_(context.textures() ? &context.textures()->eye() : nullptr), partner_(partner),
      wander_(0.0f, 0.0f), wanderVelocity_(0.0f, 0.0f)
{
    timer_ = nextDelay();
}

double Eye::nextDelay()
{
    const double u = random_.uniform();
    // Squaring favours short waits: u = 0.5 gives 2 s.
    return 6.0 * u * u + 0.5;
}

void Eye::update(double dt)
{
    timer_ -= dt;
    if (timer_ < 0.0) {
        timer_ = nextDelay();
        tracking_ = !tracking_;
    }
    const float target = tracking_ ? 1.0f : 0.0f;
    // Exponential easing keeps the pace independent of frame rate; 25 ms closes about 63% of the
    // gap.
    trackingAmount_ += (target - trackingAmount_) * static_cast<float>(1.0 - std::exp(-40.0 * dt));

    const float step = static_cast<float>(dt);
    wanderVelocity_ += bellPair(random_) * (20.0f * step);
    wander_ += wanderVelocity_ * step;
    const float damping = static_cast<float>(std::exp(-60.0 * dt));
    wanderVelocity_ *= damping;
    wander_ *= damping;
}

vec2 Eye::pupilCentre(vec2 offset, vec2 scale) const
{
    const Eye& source = partner_ ? *partner_ : *this;
    const vec2 centre(position_.x * scale.x + offset.x, position_.y * scale.y + offset.y);
    vec2 d = (context_.mousePosition() - centre) * (0.05f * source.trackingAmount_);
    const float reach = 0.3f * size_;
    const float length = d.length();
    // At size 10, fully tracking, a pointer 100 away gives 5, cut to 3.
    if (length > reach)
        d *= reach / length;
    return centre + d + source.wander_ * size_;
}

void Eye::draw(vec2 offset, vec2 scale, float alpha)
{
    const vec2 pupil = pupilCentre(offset, scale);
    Sprite sprite(context_, *texture_);
    sprite.draw(pupil, 0.5f * size_ * scale.y, vec4(0.0f, 0.0f, 0.0f, alpha));
}
