/*
 * Uploads 64-byte vertices into a GL array buffer and draws them through the fixed-function vertex
 * arrays, with or without indices. Each draw binds the buffer, enables the arrays it needs and
 * disables them again, so later drawing does not read them. DoubleVBO alternates between two such
 * buffers.
 */
#include "gl/vbo.h"

#include <cstddef>

static_assert(sizeof(VBO::Vertex) == 64, "the vertex arrays assume 64-byte vertices");

VBO::VBO() : GLBuffer(GL_ARRAY_BUFFER) {}

void VBO::setVertices(Storage storage, const std::vector<Vertex>& vertices) {
    const GLsizeiptr size = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    setData(size, storage, DRAW, nullptr);
    setSubData(0, size, vertices.data());
}

// The offset is in bytes, not vertices: vertex 10 starts at 640. The range has to fit the size set
// by setVertices().
void VBO::updateVertices(GLintptr offset, const std::vector<Vertex>& vertices) {
    setSubData(offset, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
}

void VBO::draw(GLenum mode, int first, int count) {
    // Must precede the pointer calls: with a buffer bound, GL takes their last argument as a byte
    // offset into it. The current colour is undefined after a draw with the colour array on.
    bind();
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glColorPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glTexCoordPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
    glDrawArrays(mode, first, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Leaves the colour array off, so the shape takes the current colour. The indices are read from
// client memory, which requires that no element array buffer is bound. A firstIndex of 6 with a
// count of 36 reads indices 6 to 41.
void VBO::drawShape(GLenum mode, const std::vector<GLuint>& indices, const IndexRange& range) {
    bind();
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glTexCoordPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
    // The range spares the driver a scan of every index for their extent.
    glDrawRangeElements(mode, range.firstVertex, range.lastVertex, range.count, GL_UNSIGNED_INT,
                        indices.data() + range.firstIndex);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

DoubleVBO::DoubleVBO(GLBuffer::Storage storage) : storage_(storage) {}

void DoubleVBO::upload() {
    vbos_[current_].setVertices(storage_, vertices);
    // From here draw() uses the other buffer, filled by the upload before this one, and the next
    // upload() overwrites that buffer. What is drawn thus lags one upload behind.
    current_ = 1 - current_;
}

void DoubleVBO::draw(GLenum mode, int first, int count) { vbos_[current_].draw(mode, first, count); }
