// The textured rectangle every flat picture is drawn with: the final pass,
// the blur levels, sprites, the splash logo and the font's glyphs. Immediate
// mode, in the current matrices, with the current colour.
#pragma once

// Edges of a rectangle: where it is drawn, or which part of a texture it
// shows (u at left and right, v at bottom and top; a picture stored top row
// first has the smaller v at the top).
struct QuadRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// The four corners with texture coordinate set 0 (and set 1 when given),
// inside a glBegin(GL_QUADS) the caller opened: for many quads in one batch.
void emitTexturedQuad(const QuadRect& corners, const QuadRect& texCoords);
void emitTexturedQuad(const QuadRect& corners, const QuadRect& texCoords, const QuadRect& secondTexCoords);

// One quad in its own glBegin/glEnd.
void drawTexturedQuad(const QuadRect& corners, const QuadRect& texCoords);
void drawTexturedQuad(const QuadRect& corners, const QuadRect& texCoords, const QuadRect& secondTexCoords);
