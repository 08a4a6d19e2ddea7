#include "state/sprite.h"

#include <GL/glew.h>

#include "context/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/overlay.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "res/shaderpool.h"

void useScreenSpace(const GameContext& context, box2 screen)
{
    GLState& gl = currentGLState();
    glViewport(screen.x0, screen.y0, screen.width(), screen.height());
    const float aspect = static_cast<float>(context.viewport().aspectRatio());
    loadScreenSpace(gl, aspect);
    useOverlayState(gl);
}

Sprite::Sprite(GameContext& context, Texture2D& texture) : texture_(texture)
{
    Shader& shader = context.shaderPool()->blitShader();
    shader.setSampler("tex", texture);
}

void emitSpriteCorners(vec2 c, float r)
{
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 0.0f);
    glVertex2f(c.x - r, c.y + r);
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 1.0f);
    glVertex2f(c.x - r, c.y - r);
    glMultiTexCoord2f(GL_TEXTURE0, 1.0f, 1.0f);
    glVertex2f(c.x + r, c.y - r);
    glMultiTexCoord2f(GL_TEXTURE0, 1.0f, 0.0f);
    glVertex2f(c.x + r, c.y + r);
}

void Sprite::draw(vec2 centre, float r, vec4 colour)
{
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_QUADS);
    emitSpriteCorners(centre, r);
    glEnd();
}

void Sprite::drawImage(vec2 c, vec2 half, vec4 colour)
{
    const float uL = texture_.minU(0);
    const float vT = texture_.minV(0);
    const float uR = texture_.maxU(0);
    const float vB = texture_.maxV(0);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glBegin(GL_QUADS);
    glMultiTexCoord2f(GL_TEXTURE0, uL, vT);
    glVertex2f(c.x - half.x, c.y + half.y);
    glMultiTexCoord2f(GL_TEXTURE0, uL, vB);
    glVertex2f(c.x - half.x, c.y - half.y);
    glMultiTexCoord2f(GL_TEXTURE0, uR, vB);
    glVertex2f(c.x + half.x, c.y - half.y);
    glMultiTexCoord2f(GL_TEXTURE0, uR, vT);
    glVertex2f(c.x + half.x, c.y + half.y);
    glEnd();
}
