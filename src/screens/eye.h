// A living pupil for the splash logo and the menu creatures: now and then it
// turns to follow the mouse pointer, otherwise it looks ahead, always with a
// faint restless jitter. A second eye can take the first as its partner and
// then moves exactly like it, so a pair never squints.
#pragma once

#include <cstdint>

#include "math/random.h"
#include "math/vec2.h"

class GameContext;
class Texture2D;

class Eye {
public:
    // position and size in the owner's units; partner may be null.
    Eye(GameContext& context, vec2 position, float size, const Eye* partner);
    Eye(const Eye&) = delete;
    Eye& operator=(const Eye&) = delete;

    // Seconds until the eye next starts or stops following the pointer:
    // 0.5 to 6.5, short pauses more likely.
    double nextDelay();
    // offset and scale place the eye's own units on the screen.
    void draw(vec2 offset, vec2 scale, float alpha);
    void update(double dt);

    // Where the pupil is drawn: towards the pointer (at most 0.3 size away
    // from the centre) and shaken by the wander, both from the partner if any.
    vec2 pupilCentre(vec2 offset, vec2 scale) const;

    // Replays a fixed random sequence (tests), from the first delay on.
    void seed(uint32_t value)
    {
        random_.seed(value);
        timer_ = nextDelay();
    }

    bool tracking() const { return tracking_; }
    float trackingAmount() const { return trackingAmount_; }
    vec2 wander() const { return wander_; }
    vec2 wanderVelocity() const { return wanderVelocity_; }
    double timer() const { return timer_; }
    float size() const { return size_; }
    vec2 position() const { return position_; }
    const Eye* partner() const { return partner_; }

private:
    float size_ = 0.0f;
    vec2 position_;
    GameContext& context_;
    Texture2D* texture_ = nullptr;
    double timer_ = 0.0;
    Random random_;
    bool tracking_ = true;
    float trackingAmount_ = 1.0f;
    const Eye* partner_ = nullptr;
    vec2 wander_;
    vec2 wanderVelocity_;
};

// Two bell-shaped numbers in -1..1, from six uniform draws (three each).
vec2 bellPair(Random& random);
