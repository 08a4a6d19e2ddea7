/*
 * Keeps one creature picture drifting near its home and draws it with its two eyes. The
 * constructor adds the eyes listed for its kind; update moves them and the drift, and draw hands
 * them the picture's centre and half extents, so they stay attached to it.
 */
#include "screens/monster.h"

#include <cmath>

#include "gl/texture2d.h"
#include "screens/sprite.h"

namespace {

struct EyePlace {
    vec2 position;
    float size;
};

// Where each creature's picture has its two eye whites.
const EyePlace EYES[3][2] = {
    {{vec2(-0.098f, 0.9f), 0.0495f}, {vec2(0.77f, 0.555f), 0.0495f}},   // LEFT
    {{vec2(-0.185f, 0.405f), 0.088f}, {vec2(-0.29f, 0.5f), 0.088f}},    // BOTTOM
    {{vec2(-0.682f, 0.255f), 0.11f}, {vec2(-0.63f, 0.03f), 0.11f}},     // RIGHT
};

} // namespace

Monster::Monster(GameContext& context, Which which, Texture2D* texture, vec2 position, float size,
                 const PictureCover* cover)
    : home_(position), texture_(texture), cover_(cover), size_(size), context_(context), which_(which),
      wander_(0.0f, 0.0f), wanderVelocity_(0.0f, 0.0f)
{
    for (const EyePlace& place : EYES[which])
        addEye(place.position, place.size);
}

void Monster::addEye(vec2 position, float size)
{
    // Later eyes keep a plain pointer to the first; it stays valid while the vector grows because
    // each Eye has its own allocation.
    const Eye* partner = eyes_.empty() ? nullptr : eyes_.front().get();
    eyes_.push_back(std::make_unique<Eye>(context_, position, size, partner));
}

void Monster::update(float dt)
{
    for (auto& eye : eyes_)
        eye->update(dt);
    wanderVelocity_ += bellPair(random_) * (0.2f * dt);
    wander_ += wanderVelocity_ * dt;
    // Exponential, so two half steps damp like one whole step; damping wander_ as well pulls the
    // creature back home. A dt of 0.5 leaves about 0.37.
    const float damping = std::exp(-2.0f * dt);
    wanderVelocity_ *= damping;
    wander_ *= damping;
}

vec2 Monster::halfSize() const
{
    // The picture's own proportions: its storage may be padded to powers of two.
    float ratio = 1.0f;
    if (texture_ && texture_->imageHeight() > 0)
        ratio = static_cast<float>(texture_->imageWidth()) / static_cast<float>(texture_->imageHeight());
    return vec2(size_ * ratio, size_);
}

void Monster::draw(float alpha)
{
    const vec2 c = centre();
    const vec2 half = halfSize();
    // Squared, so the creature fades late: half weight gives 0.25.
    const vec4 colour(1.2f, 1.2f, 1.2f, alpha * alpha);
    Sprite picture(context_, *texture_);
    if (cover_)
        picture.drawImage(c, half, colour, *cover_);
    else
        picture.drawImage(c, half, colour);
    for (auto& eye : eyes_)
        eye->draw(c, half, alpha);
}
