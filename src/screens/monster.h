// A creature picture peeking into a menu screen from its edge, drifting
// slowly around its home and carrying a pair of eyes that follow the pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "math/random.h"
#include "math/vec2.h"
#include "screens/eye.h"

class GameContext;
class PictureCover;
class Texture2D;

class Monster {
public:
    enum Which { LEFT = 0, BOTTOM = 1, RIGHT = 2 };

    // position: the picture's centre in screen units; size: its half-height.
    // texture may be null only where nothing is drawn (tests); with a
    // cover, only the parts of the picture that hold anything are drawn.
    Monster(GameContext& context, Which which, Texture2D* texture, vec2 position, float size,
            const PictureCover* cover = nullptr);
    Monster(const Monster&) = delete;
    Monster& operator=(const Monster&) = delete;

    // The eye's position and size are in units of the picture's half-width
    // and half-height from its centre; the second eye follows the first.
    void addEye(vec2 position, float size);
    void draw(float alpha);
    void update(float dt);

    // Where the picture is now.
    vec2 centre() const { return home_ + wander_; }
    // Half-width and half-height of the picture on screen.
    vec2 halfSize() const;

    void seed(uint32_t value) { random_.seed(value); }
    vec2 wander() const { return wander_; }
    vec2 wanderVelocity() const { return wanderVelocity_; }
    int eyeCount() const { return static_cast<int>(eyes_.size()); }
    Eye& eye(int i) { return *eyes_.at(static_cast<size_t>(i)); }
    Which which() const { return which_; }

private:
    vec2 home_;
    Texture2D* texture_ = nullptr;
    const PictureCover* cover_ = nullptr;
    float size_ = 0.0f;
    std::vector<std::unique_ptr<Eye>> eyes_;
    Random random_;
    GameContext& context_;
    Which which_ = LEFT;
    vec2 wander_;
    vec2 wanderVelocity_;
};
