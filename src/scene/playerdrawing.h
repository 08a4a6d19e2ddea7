// The look of one worm: its body balls and a face on its head whose pupils
// look where it steers, each a batch of true spheres (scene/bodybatch.h)
// kept from frame to frame. One per worm, owned by the round's drawing.
#pragma once

#include <vector>

#include "math/vec3.h"
#include "scene/bodybatch.h"

class EllipsoidShadow;
class Player;
class ShaderPool;

class PlayerDrawing {
public:
    // In world coordinates, with the pool's "bodyball" programs, the body in
    // `colour` (the palette's); balls that one of the shadows hides are not
    // sent.
    void draw(const Player& worm, vec3 colour, ShaderPool& pool, const std::vector<EllipsoidShadow>& shadows);

private:
    // Two balls of one radius as a batch, with the current colour and program.
    static void drawPair(BodyBatch& batch, float radius, vec3 first, vec3 second,
                         const std::vector<EllipsoidShadow>& shadows);

    BodyBatch body_;  // the body balls as drawn last
    BodyBatch bumps_; // the two bumps on the head
    BodyBatch eyes_;
    BodyBatch pupils_;
};
