// Textured quads for the screen decor (splash, menus, creatures, pointer),
// all drawn with the pool's blit program in immediate mode.
#pragma once

#include "math/vec2.h"
#include "math/vec4.h"

#include "gl/texturedquad.h"
#include "math/box2.h"

class GameContext;
class PictureCover;
class RenderPass;
class Texture2D;

// Makes the pass draw into `screen` in decor units: y from -1 to 1, x from
// -aspect to aspect (the viewport's real ratio), blended over what is there.
void useScreenSpace(RenderPass& pass, const GameContext& context, box2 screen);

// Uses the blit program with `texture` on its "tex" sampler; later quads are
// drawn with it until another program is used.
class Sprite {
public:
    Sprite(GameContext& context, Texture2D& texture);

    // A square of half-size r showing the whole storage of the texture
    // ((0, 0) at the top left): the eye sprites.
    void draw(vec2 centre, float r, vec4 colour);
    // A rectangle of the given half extents showing just the picture inside
    // the texture's power-of-two storage.
    void drawImage(vec2 centre, vec2 halfSize, vec4 colour);
    // The same picture, drawn only where its cover says it holds anything.
    void drawImage(vec2 centre, vec2 halfSize, vec4 colour, const PictureCover& cover);
    // Any four-cornered shape: corner i at corners[i] shows texCoords[i];
    // the first two corners have colour `first`, the last two `second`, and
    // GL blends between them (the splash logo's fading reflection).
    void drawShape(const vec2 (&corners)[4], const vec2 (&texCoords)[4], vec4 first, vec4 second);

private:
    Texture2D& texture_;
};

// The picture inside a texture's power-of-two storage, its first row at the
// top.
QuadRect pictureTexCoords(const Texture2D& texture);
