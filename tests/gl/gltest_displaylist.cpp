// Display lists on a real context: recorded once, replayed as recorded, and
// recorded again under another GL state.
#include "gl/displaylist.h"
#include "gl/fbo.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "support/glcontext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

struct ListTarget : ::testing::Test {
    void SetUp() override
    {
        ensureGLContext();
        texture = std::make_unique<Texture2D>(Texture::RGBA);
        texture->setImage(0, 8, 8, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
        fbo = std::make_unique<FBO>();
        fbo->color(0).attachTexture2D(*texture);
        fbo->use();
        glViewport(0, 0, 8, 8);
    }
    uint32_t pixel()
    {
        uint32_t rgba = 0;
        glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
        return rgba;
    }
    // Clears to the colour the recording asks for.
    void recordClear()
    {
        ++recordings;
        glClearColor(red, 0.0f, 1.0f - red, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<FBO> fbo;
    float red = 1.0f;
    int recordings = 0;
};

constexpr uint32_t RED = 0xFF0000FFu;  // bytes R, G, B, A read as little-endian
constexpr uint32_t BLUE = 0xFFFF0000u;

TEST_F(ListTarget, RecordsOnceAndReplaysWhatWasRecorded)
{
    DisplayList list;
    EXPECT_FALSE(list.recorded());
    list.call([this] { recordClear(); });
    EXPECT_TRUE(list.recorded());
    EXPECT_EQ(pixel(), RED);

    // The recording is not run again: the list still clears to red.
    red = 0.0f;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    list.call([this] { recordClear(); });
    EXPECT_EQ(pixel(), RED);
    EXPECT_EQ(recordings, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ListTarget, AnotherGLStateRecordsAgain)
{
    DisplayList list;
    list.call([this] { recordClear(); });
    GLState* first = GLState::current();
    {
        GLState second(GLState::OPENGL_2_0);
        GLState::setCurrent(&second);
        EXPECT_FALSE(list.recorded());
        red = 0.0f;
        list.call([this] { recordClear(); });
        EXPECT_EQ(recordings, 2);
        EXPECT_EQ(pixel(), BLUE);
        GLState::setCurrent(first);
    }
    // Recorded under the second state, which is gone: recorded again.
    EXPECT_FALSE(list.recorded());
    red = 1.0f;
    list.call([this] { recordClear(); });
    EXPECT_EQ(recordings, 3);
    EXPECT_EQ(pixel(), RED);
}

} // namespace
