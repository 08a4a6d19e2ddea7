/*
 * Draws a texture as an axis-aligned quad around a centre, tinted by the colour of the call: the
 * pass is first set to screen space, the constructor ties the texture to the blit shader, and the
 * draw calls set only the colour and the quad.
 */
#include "state/sprite.h"

#include <GL/glew.h>

#include "context/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "gl/texturedquad.h"
#include "res/shaderpool.h"

void useScreenSpace(RenderPass& pass, const GameContext& context, box2 screen)
{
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

// The larger V comes first, so the picture's first row lands at the top, as in draw().
QuadRect pictureTexCoords(const Texture2D& texture)
{
    return QuadRect{texture.minU(0), texture.maxV(0), texture.maxU(0), texture.minV(0)};
}
