// Vertex buffers for the fixed-function vertex arrays: VBO holds 64-byte
// vertices (position, normal, colour, texture coordinate, four floats each);
// DoubleVBO alternates two of them so the buffer being drawn is never the one
// just written.
#pragma once

#include "gl/buffer.h"
#include "math/vec4.h"

#include <vector>

class VBO : public GLBuffer {
public:
    // Normal reads xyz and colour rgb; the fourth components only pad.
    struct Vertex {
        vec4 position;
        vec4 normal;
        vec4 color;
        vec4 texCoord;
    };

    VBO();

    void setVertices(Storage storage, const std::vector<Vertex>& vertices);
    // offset in bytes.
    void updateVertices(GLintptr offset, const std::vector<Vertex>& vertices);
    // Leaves the buffer bound.
    void draw(GLenum mode, int first, int count);
    // Positions and normals only, the colour and the texture coordinate left
    // at their current values: count indices into this buffer (the indices
    // from memory) from range.firstIndex on, each between range.firstVertex
    // and range.lastVertex. Leaves the buffer bound.
    struct IndexRange {
        size_t firstIndex;
        GLsizei count;
        GLuint firstVertex;
        GLuint lastVertex;
    };
    void drawShape(GLenum mode, const std::vector<GLuint>& indices, const IndexRange& range);
};

class DoubleVBO {
public:
    explicit DoubleVBO(GLBuffer::Storage storage = GLBuffer::STREAM);
    DoubleVBO(const DoubleVBO&) = delete;
    DoubleVBO& operator=(const DoubleVBO&) = delete;

    // Writes vertices into the buffer whose turn it is, then hands over.
    void upload();
    // Draws the buffer written by the last upload.
    void draw(GLenum mode, int first, int count);

    int current() const { return current_; }
    VBO& vbo(int index) { return vbos_[index]; }

    std::vector<VBO::Vertex> vertices;

private:
    VBO vbos_[2];
    int current_ = 0;
    GLBuffer::Storage storage_ = GLBuffer::STREAM;
};
