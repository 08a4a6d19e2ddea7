/*
 * Draws the screen decor as textured quads in immediate mode. useScreenSpace prepares the pass, a
 * Sprite's constructor puts its texture on the shared blit program, and the draw methods then send
 * only colours and corners. Making another Sprite replaces that texture, so finish drawing with
 * one before making the next.
 */
#include "screens/sprite.h"

#include <GL/glew.h>

#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "gl/texturedquad.h"
#include "res/picturecover.h"
#include "res/shaderpool.h"

namespace {

// From a to b by the fraction f, landing on b itself at 1 so that the
// rectangles' outer edges are the whole picture's.
float mix(float a, float b, float f) { return f >= 1.0f ? b : a + (b - a) * f; }

} // namespace

void useScreenSpace(RenderPass& pass, const GameContext& context, box2 screen)
{
    // Taken from the context's viewport, not from `screen`: a box of another shape would stretch
    // the decor. At 1600 by 900, x runs to about 1.78.
    const float aspect = static_cast<float>(context.viewport().aspectRatio());
    pass.viewport(context.inTarget(screen)).screenSpace(aspect).overlay();
}

Sprite::Sprite(GameContext& context, Texture2D& texture) : texture_(texture)
{
    Shader& shader = context.shaderPool()->blitShader();
    shader.setSampler("tex", texture);
}

void Sprite::draw(vec2 c, float r, vec4 colour)
{
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    // The whole storage, its first row at the top.
    drawTexturedQuad(QuadRect{c.x - r, c.y - r, c.x + r, c.y + r}, QuadRect{0.0f, 1.0f, 1.0f, 0.0f});
}

void Sprite::drawImage(vec2 c, vec2 half, vec4 colour)
{
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    drawTexturedQuad(QuadRect{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}, pictureTexCoords(texture_));
}

void Sprite::drawImage(vec2 c, vec2 half, vec4 colour, const PictureCover& cover)
{
    const QuadRect corners{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
    const QuadRect picture = pictureTexCoords(texture_);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_QUADS);
    // The same fractions cut the screen rectangle and the texture, so each piece lands where the
    // whole picture would show it. From -1 to 1, x0 = 0.25 gives -0.5. A cover without rectangles
    // draws nothing.
    for (const PictureCover::Rect& r : cover.rects()) {
        // Fractions from the picture's left edge and from its top row.
        emitTexturedQuad(QuadRect{mix(corners.left, corners.right, r.x0), mix(corners.top, corners.bottom, r.y1),
                                  mix(corners.left, corners.right, r.x1), mix(corners.top, corners.bottom, r.y0)},
                         QuadRect{mix(picture.left, picture.right, r.x0), mix(picture.top, picture.bottom, r.y1),
                                  mix(picture.left, picture.right, r.x1), mix(picture.top, picture.bottom, r.y0)});
    }
    glEnd();
}

void Sprite::drawShape(const vec2 (&corners)[4], const vec2 (&texCoords)[4], vec4 first, vec4 second)
{
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        // The current colour persists in GL, so setting it at corners 0 and 2 also serves 1 and 3.
        const vec4& colour = i < 2 ? first : second;
        if (i == 0 || i == 2)
            glColor4f(colour.x, colour.y, colour.z, colour.w);
        // Must precede glVertex2f, which emits the corner with the current coordinates and colour.
        glMultiTexCoord2f(GL_TEXTURE0, texCoords[i].x, texCoords[i].y);
        glVertex2f(corners[i].x, corners[i].y);
    }
    glEnd();
}

QuadRect pictureTexCoords(const Texture2D& texture)
{
    // The largest V goes to the lower edge, as the first row has the smallest.
    return QuadRect{texture.minU(0), texture.maxV(0), texture.maxU(0), texture.minV(0)};
}
