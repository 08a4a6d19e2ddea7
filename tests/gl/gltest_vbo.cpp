// Buffer objects on a real context: data round trips, the bound-buffer
// cache, drawing from a VBO and the alternation of a DoubleVBO.
#include "gl/fbo.h"
#include "gl/glstate.h"
#include "gl/vbo.h"
#include "core/assert.h"
#include "support/glcontext.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Writes vertices into buffer objects, reads them back through GL and draws them, comparing one
// pixel of a 64 x 64 viewport. The fixture binds the FBO, resets both matrices and clears to black
// before each test, so the triangle's corners are clip coordinates and any colour comes from the
// test's own draw. The cache tests change the GL binding directly and then look at whether the
// wrapper noticed.
GLint arrayBinding() {
    GLint handle = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &handle);
    return handle;
}

VBO::Vertex vertex(float x, float y, vec4 color) {
    return VBO::Vertex{vec4(x, y, 0.0f, 1.0f), vec4(0.0f, 0.0f, 1.0f, 0.0f), color, vec4(0.0f, 0.0f, 0.0f, 1.0f)};
}

// The long edge from (3, -1) to (-1, 3) runs through (1, 1), so the triangle just reaches the far
// corner of the viewport.
std::vector<VBO::Vertex> triangle(vec4 color) {
    // Covers the whole viewport.
    return {vertex(-1.0f, -1.0f, color), vertex(3.0f, -1.0f, color), vertex(-1.0f, 3.0f, color)};
}

// glGetBufferSubData reads from the bound buffer, hence the bind, which stays in place afterwards.
// The count must not exceed what the buffer holds.
std::vector<VBO::Vertex> readBack(VBO& vbo, size_t count) {
    std::vector<VBO::Vertex> vertices(count);
    vbo.bind();
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(VBO::Vertex)), vertices.data());
    return vertices;
}

uint32_t drawnPixel() {
    uint32_t pixel = 0;
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

class VBOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        screen = std::make_unique<FBO>(true);
        screen->use();
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Made after the context exists.
    std::unique_ptr<FBO> screen;
};

TEST_F(VBOTest, VerticesRoundTripAndDraw) {
    VBO vbo;
    const vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    vbo.setVertices(GLBuffer::STATIC, triangle(red));
    std::vector<VBO::Vertex> stored = readBack(vbo, 3);
    EXPECT_EQ(std::memcmp(stored.data(), triangle(red).data(), 3 * sizeof(VBO::Vertex)), 0);

    // Replace the colours of vertices 1 and 2 only; the offset is in bytes.
    const vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    std::vector<VBO::Vertex> tail = triangle(green);
    // Dropping the first vertex leaves vertices 1 and 2 with their positions, matching the offset
    // of one vertex used for the update.
    tail.erase(tail.begin());
    vbo.updateVertices(sizeof(VBO::Vertex), tail);
    stored = readBack(vbo, 3);
    // Still red, so the update did not touch the vertex in front of its offset.
    EXPECT_EQ(stored[0].color.x, 1.0f);
    EXPECT_EQ(stored[1].color.y, 1.0f);
    EXPECT_EQ(stored[2].color.y, 1.0f);

    vbo.setVertices(GLBuffer::STATIC, triangle(green));
    vbo.draw(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(drawnPixel(), 0xFF00FF00u);
    EXPECT_EQ(arrayBinding(), static_cast<GLint>(vbo.handle()));
    // The draw has to switch its client arrays off again, or a later draw would go on using them.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VBOTest, BindingIsCachedAndUnbindOnlyAffectsTheBoundBuffer) {
    VBO a;
    VBO b;
    a.bind();
    // Clear the binding behind the cache: binding again must not restore it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    a.bind();
    EXPECT_EQ(arrayBinding(), 0);

    b.bind();
    EXPECT_EQ(arrayBinding(), static_cast<GLint>(b.handle()));
    // b is the bound buffer, so this must change neither GL's binding nor the cached pointer.
    a.unbind();
    EXPECT_EQ(arrayBinding(), static_cast<GLint>(b.handle()));
    EXPECT_EQ(GLState::current()->bindings().buffer, &b);
    b.unbind();
    EXPECT_EQ(arrayBinding(), 0);
    EXPECT_EQ(GLState::current()->bindings().buffer, nullptr);
}

TEST_F(VBOTest, UsageHintRejectsCombinationsOutsideTheTable) {
    VBO vbo;
    EXPECT_EQ(vbo.usageHint(GLBuffer::DYNAMIC, GLBuffer::COPY), static_cast<GLenum>(GL_DYNAMIC_COPY));
    EXPECT_EQ(vbo.usageHint(GLBuffer::STREAM, GLBuffer::READ), static_cast<GLenum>(GL_STREAM_READ));
    // 3 lies past the last storage kind and -1 before the first usage; both must raise an error
    // and not yield a hint.
    EXPECT_THROW(vbo.usageHint(static_cast<GLBuffer::Storage>(3), GLBuffer::DRAW), AssertError);
    EXPECT_THROW(vbo.usageHint(GLBuffer::STATIC, static_cast<GLBuffer::Usage>(-1)), AssertError);
}

TEST_F(VBOTest, DoubleVBODrawsTheBufferItDidNotJustWrite) {
    DoubleVBO pair(GLBuffer::DYNAMIC);
    const vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    const vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    pair.vertices = triangle(blue);
    ASSERT_EQ(pair.current(), 0);
    pair.upload();
    // An upload writes to the current buffer and then moves on to the other, so buffer 0 was
    // filled and 1 is next.
    EXPECT_EQ(pair.current(), 1);
    EXPECT_EQ(readBack(pair.vbo(0), 3)[0].color.z, 1.0f);

    pair.vertices = triangle(white);
    pair.upload();
    // After the second upload the index is back at 0, which is both the older data to draw and the
    // next buffer to overwrite.
    EXPECT_EQ(pair.current(), 0);
    EXPECT_EQ(readBack(pair.vbo(1), 3)[0].color.x, 1.0f);

    // The blue one was written first and is the one drawn now.
    pair.draw(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(drawnPixel(), 0xFFFF0000u);
    EXPECT_EQ(arrayBinding(), static_cast<GLint>(pair.vbo(0).handle()));
}

} // namespace
