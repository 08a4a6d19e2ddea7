/*
 * Sends textured rectangles to GL in immediate mode, with one or two sets of texture coordinates.
 * One helper walks the four corners for all the public functions; the draw variants wrap it in
 * their own glBegin/glEnd, while the emit variants rely on the caller's.
 */
#include "gl/texturedquad.h"

#include <GL/glew.h>

namespace {

// Corner order: bottom left, bottom right, top right, top left.
constexpr bool LEFT[4] = {true, false, false, true};
constexpr bool TOP[4] = {false, false, true, true};

void emit(const QuadRect& corners, const QuadRect& texCoords, const QuadRect* second)
{
    for (int i = 0; i < 4; ++i) {
        // Texture coordinates come before glVertex2f, which completes the corner with whatever
        // coordinates are current at that moment. Without a second rectangle, set 1 keeps its
        // earlier value.
        glMultiTexCoord2f(GL_TEXTURE0, LEFT[i] ? texCoords.left : texCoords.right,
                          TOP[i] ? texCoords.top : texCoords.bottom);
        if (second != nullptr)
            glMultiTexCoord2f(GL_TEXTURE1, LEFT[i] ? second->left : second->right,
                              TOP[i] ? second->top : second->bottom);
        glVertex2f(LEFT[i] ? corners.left : corners.right, TOP[i] ? corners.top : corners.bottom);
    }
}

} // namespace

void emitTexturedQuad(const QuadRect& corners, const QuadRect& texCoords)
{
    emit(corners, texCoords, nullptr);
}

void emitTexturedQuad(const QuadRect& corners, const QuadRect& texCoords, const QuadRect& secondTexCoords)
{
    emit(corners, texCoords, &secondTexCoords);
}

void drawTexturedQuad(const QuadRect& corners, const QuadRect& texCoords)
{
    glBegin(GL_QUADS);
    emit(corners, texCoords, nullptr);
    glEnd();
}

void drawTexturedQuad(const QuadRect& corners, const QuadRect& texCoords, const QuadRect& secondTexCoords)
{
    glBegin(GL_QUADS);
    emit(corners, texCoords, &secondTexCoords);
    glEnd();
}
