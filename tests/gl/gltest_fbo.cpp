// Render targets on a real context: the bind and write-mask caches, the
// completeness check, attachments, draw buffers and renderbuffer storage.
#include "gl/error.h"
#include "gl/fbo.h"
#include "gl/renderbuffer.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "gl/textureunit.h"
#include "support/glcontext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Starting from -1 makes a rejected query visible: GL leaves the variable untouched on an error,
// and none of the values expected here is -1. Only for names that return a single integer, since
// GL writes through the pointer without a size.
GLint glInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// GL returns all four channel masks at once, so the array needs four elements although only red is
// handed back.
GLboolean redWritable() {
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return mask[0];
}

// An off-screen target with a colour texture on attachment 0.
struct TextureTarget {
    // The null pixel pointer allocates storage without filling it, so a test that reads pixels
    // must clear first. The attachment's fields are set before attach(), which works from them.
    explicit TextureTarget(int width = 64, int height = 32) {
        texture.setImage(0, width, height, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
        FBO::Attachment& color = fbo.color(0);
        color.texture = &texture;
        color.kind = GL_TEXTURE_2D;
        color.level = 0;
        color.attach();
    }
    // Declared before the FBO so that it is destroyed after it: the attachment keeps a plain
    // pointer to this member. A copied target would still point at the texture of the original.
    Texture2D texture{Texture::RGBA};
    FBO fbo;
};

class FBOTest : public ::testing::Test {
protected:
    // Textures and FBOs are created in the test bodies, which run after this, so the context is
    // there before the first GL call.
    void SetUp() override { ensureGLContext(); }
};

TEST_F(FBOTest, UseSkipsTheBindAndTheMasksWhenTheTargetIsAlreadyInUse) {
    TextureTarget target;
    FBO screen(true);
    target.fbo.use();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(target.fbo.handle()));
    EXPECT_EQ(redWritable(), GL_TRUE);

    // Change GL behind the caches: a second use() must not undo it, which
    // shows that it issued neither a bind nor a colour mask.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    target.fbo.use();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(redWritable(), GL_FALSE);

    // Switching targets applies each one's state again.
    screen.use();
    // The window target was used in between, so this call can't be skipped and must restore both
    // the binding and the colour mask turned off above.
    target.fbo.use();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(target.fbo.handle()));
    EXPECT_EQ(redWritable(), GL_TRUE);
    EXPECT_EQ(GLState::current()->bindings().renderTarget, &target.fbo);
}

TEST_F(FBOTest, WriteMaskDecidesDepthWrites) {
    TextureTarget target;
    FBO screen(true);
    // The defaults differ by 16: 15 is the four colour bits alone, 31 adds depth. That is why the
    // window target turns depth writes on below and the off-screen one turns them off.
    EXPECT_EQ(target.fbo.writeMask(), 15);
    EXPECT_EQ(screen.writeMask(), 31);

    screen.use();
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    target.fbo.use();
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(glInteger(GL_STENCIL_WRITEMASK), 0);
    // A new mask on the target in use applies at its next use().
    target.fbo.setWriteMask(FBO::RED | FBO::DEPTH);
    target.fbo.use();
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[3], GL_FALSE);
}

TEST_F(FBOTest, IncompleteTargetRaisesFBOErrorInWords) {
    FBO empty;
    try {
        empty.use();
        // FAIL() returns from the test, so reaching it can't be mistaken for the expected
        // exception.
        FAIL() << "an FBO with nothing attached passed the completeness check";
    } catch (const FBOError& error) {
        EXPECT_NE(std::string(error.what()).find("nothing is attached"), std::string::npos) << error.what();
    }
    TextureTarget target;
    target.fbo.bind();
    EXPECT_TRUE(target.fbo.checkStatus());
}

TEST_F(FBOTest, BindingTakesAttachedTexturesOffTheirUnits) {
    TextureTarget target;
    FBO screen(true);
    // Moves the binding to the window first, so that binding the target later is a real change and
    // not skipped as already done.
    screen.bind();
    const int unit = target.texture.bind();
    // Without this the final -1 would prove nothing, as the texture might never have been on a
    // unit. Sampling a texture while drawing into it is undefined in GL.
    ASSERT_EQ(GLState::current()->textureUnits().texture(unit), &target.texture);
    target.fbo.bind();
    EXPECT_EQ(GLState::current()->textureUnits().unitOf(target.texture), -1);
}

TEST_F(FBOTest, AttachmentsRejectUnknownKindsAndIgnoreEmptyOnes) {
    FBO fbo;
    FBO::Attachment& color = fbo.color(1);
    color.attach();  // nothing set: nothing attached
    fbo.bind();
    GLint type = -1;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
    EXPECT_EQ(type, GL_NONE);

    Texture2D texture(Texture::RGBA);
    color.texture = &texture;
    // The texture is set this time, so attach() can't take the way out for an empty attachment and
    // has to judge the kind.
    color.kind = GL_TEXTURE_CUBE_MAP;
    try {
        color.attach();
        FAIL() << "attaching an unknown kind did not raise";
    } catch (const FBOError& error) {
        EXPECT_STREQ(error.what(), "Trying to bind to an unknown target");
    }
}

TEST_F(FBOTest, DrawBuffersSelectAttachmentsOrWindowBuffers) {
    TextureTarget target;
    Texture2D second(Texture::RGBA);
    // Same 64 by 32 size as the first texture: EXT_framebuffer_object demands equal sizes for a
    // complete framebuffer, and use() raises on an incomplete one.
    second.setImage(0, 64, 32, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
    target.fbo.color(1).texture = &second;
    target.fbo.color(1).kind = GL_TEXTURE_2D;
    target.fbo.color(1).attach();

    target.fbo.use();
    target.fbo.setDrawBuffers({1});
    EXPECT_EQ(glInteger(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT1_EXT);
    // The position in the list is the shader output, the value is the attachment: output 0 goes to
    // attachment 1 and output 1 to attachment 0.
    target.fbo.setDrawBuffers({1, 0});
    EXPECT_EQ(glInteger(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT1_EXT);
    EXPECT_EQ(glInteger(GL_DRAW_BUFFER1), GL_COLOR_ATTACHMENT0_EXT);

    FBO screen(true);
    EXPECT_EQ(screen.colorCount(), 1);
    EXPECT_EQ(screen.color(0).point(), static_cast<GLenum>(GL_BACK));
    EXPECT_EQ(screen.drawBufferPoint(0), static_cast<GLenum>(GL_BACK));
    EXPECT_EQ(screen.drawBufferPoint(1), static_cast<GLenum>(GL_AUX0));
    // Past the back buffer, index n maps to auxiliary buffer n - 1, so 3 gives AUX2, even though
    // colorCount() is 1.
    EXPECT_EQ(screen.drawBufferPoint(3), static_cast<GLenum>(GL_AUX2));
    EXPECT_EQ(screen.depth(), nullptr);
}

TEST_F(FBOTest, PowerOfTwoDepthBufferMatchesTheMainTexture) {
    RenderBuffer depth(RenderBuffer::DEPTH_COMPONENT, 1280, 720, true);
    EXPECT_EQ(depth.width(), 1280);
    EXPECT_EQ(depth.height(), 720);
    GLint width = 0, height = 0;
    // This reads whichever renderbuffer is bound, so it relies on the constructor leaving the new
    // one bound.
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &height);
    // With the last argument true, storage is rounded up to powers of two, 1280 to 2048 and 720 to
    // 1024, while width() and height() keep the requested size.
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1024);

    // The game's main target: colour texture plus this depth buffer, drawn
    // into with depth writes on.
    TextureTarget target(1280, 720);
    target.fbo.depth()->renderbuffer = &depth;
    target.fbo.depth()->kind = GL_RENDERBUFFER_EXT;
    target.fbo.depth()->attach();
    target.fbo.setWriteMask(31);
    target.fbo.setDrawBuffers({0});
    EXPECT_TRUE(target.fbo.checkStatus());
    target.fbo.use();
    glViewport(0, 0, 1280, 720);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClearDepth(0.25);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uint32_t pixel = 0;
    glReadPixels(1279, 719, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // Read as little-endian, the bytes are R 00, G FF, B 00, A FF: the opaque green of the clear.
    EXPECT_EQ(pixel, 0xFF00FF00u);
    float z = 0.0f;
    glReadPixels(1279, 719, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &z);
    EXPECT_NEAR(z, 0.25f, 1e-4f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FBOTest, DestroyedTargetsLeaveTheCaches) {
    auto target = std::make_unique<TextureTarget>();
    target->fbo.use();
    // A reference, not a copy, so the checks after reset() see the live caches. A pointer left
    // behind there would dangle.
    const GLState::Bindings& bindings = GLState::current()->bindings();
    ASSERT_EQ(bindings.framebuffer, &target->fbo);
    target.reset();
    EXPECT_EQ(bindings.framebuffer, nullptr);
    EXPECT_EQ(bindings.renderTarget, nullptr);
}

} // namespace
