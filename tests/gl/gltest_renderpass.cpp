// Drawing passes on a real context: a pass sets what it is asked for and,
// when its scope ends (also by an exception), GL is back where it was found.
#include "gl/fbo.h"
#include "gl/renderpass.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "support/glcontext.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

GLint integer(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// The index counts in GL's column-major order; index 0 is the x scale for the scaling matrices
// used here.
float matrixElement(GLenum matrix, int index)
{
    float m[16] = {};
    glGetFloatv(matrix, m);
    return m[index];
}

bool enabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

// Everything a pass may change, read back from GL.
struct Snapshot {
    GLint framebuffer, depthWrites, viewport[4], blendSource, blendAlphaEquation, alphaFunction, depthFunction,
        matrixMode;
    GLint scissor[4];
    // One number stands for each matrix and for the clear colour. That is enough because the
    // fixture starts them at 3, 5 and 1, and setEverything() moves them to 0.5, 1 and 0.
    float alphaReference, projectionX, modelViewX, clearBlue;
    bool blend, alphaTest, depthTest, cull, polygonSmooth, scissorTest;

    // Asks GL directly and not GLState's record, so a record that disagrees with the driver cannot
    // hide a failed restore.
    static Snapshot take()
    {
        Snapshot s{};
        s.framebuffer = integer(GL_FRAMEBUFFER_BINDING_EXT);
        s.depthWrites = integer(GL_DEPTH_WRITEMASK);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_SCISSOR_BOX, s.scissor);
        float clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        s.clearBlue = clear[2];
        s.blendSource = integer(GL_BLEND_SRC_RGB);
        s.blendAlphaEquation = integer(GL_BLEND_EQUATION_ALPHA);
        s.alphaFunction = integer(GL_ALPHA_TEST_FUNC);
        s.depthFunction = integer(GL_DEPTH_FUNC);
        s.matrixMode = integer(GL_MATRIX_MODE);
        glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaReference);
        s.projectionX = matrixElement(GL_PROJECTION_MATRIX, 0);
        s.modelViewX = matrixElement(GL_MODELVIEW_MATRIX, 0);
        s.blend = enabled(GL_BLEND);
        s.alphaTest = enabled(GL_ALPHA_TEST);
        s.depthTest = enabled(GL_DEPTH_TEST);
        s.cull = enabled(GL_CULL_FACE);
        s.polygonSmooth = enabled(GL_POLYGON_SMOOTH);
        s.scissorTest = enabled(GL_SCISSOR_TEST);
        return s;
    }
};

// A field added to Snapshot has to be compared here as well, or a pass that fails to restore it
// goes unnoticed.
void expectSame(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.framebuffer, b.framebuffer);
    EXPECT_EQ(a.depthWrites, b.depthWrites);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.viewport[i], b.viewport[i]) << "viewport " << i;
        EXPECT_EQ(a.scissor[i], b.scissor[i]) << "scissor " << i;
    }
    EXPECT_FLOAT_EQ(a.clearBlue, b.clearBlue);
    EXPECT_EQ(a.scissorTest, b.scissorTest);
    EXPECT_EQ(a.blendSource, b.blendSource);
    EXPECT_EQ(a.blendAlphaEquation, b.blendAlphaEquation);
    EXPECT_EQ(a.alphaFunction, b.alphaFunction);
    EXPECT_FLOAT_EQ(a.alphaReference, b.alphaReference);
    EXPECT_EQ(a.depthFunction, b.depthFunction);
    EXPECT_EQ(a.matrixMode, b.matrixMode);
    EXPECT_FLOAT_EQ(a.projectionX, b.projectionX);
    EXPECT_FLOAT_EQ(a.modelViewX, b.modelViewX);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.alphaTest, b.alphaTest);
    EXPECT_EQ(a.depthTest, b.depthTest);
    EXPECT_EQ(a.cull, b.cull);
    EXPECT_EQ(a.polygonSmooth, b.polygonSmooth);
}

// The GL objects are members of a base built after the context.
struct Context {
    Context() { ensureGLContext(); }
};

class RenderPassTest : public ::testing::Test, private Context {
protected:
    void SetUp() override
    {
        // The null pointer allocates storage without filling it. The 32 by 16 size is repeated by
        // the viewports and by the pixel test at the end.
        texture.setImage(0, 32, 16, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
        offscreen.color(0).texture = &texture;
        offscreen.color(0).kind = GL_TEXTURE_2D;
        offscreen.color(0).attach();

        // The state a pass finds: the window, depth on, no blending; set
        // through the record, as everything the game draws is.
        GLState& gl = *GLState::current();
        window.use();
        gl.setViewport(box2(1, 2, 201, 102));
        gl.setScissor(box2(0, 0, 256, 256));
        gl.setProjection(mat4::scale(3.0f));
        gl.setModelView(mat4::scale(5.0f));
        gl.enable({GL_DEPTH_TEST, GL_CULL_FACE});
        gl.disable({GL_BLEND, GL_ALPHA_TEST, GL_POLYGON_SMOOTH, GL_SCISSOR_TEST});
        gl.setBlend(GLState::ADD, GLState::ONE, GLState::ZERO, GLState::ADD, GLState::ONE, GLState::ZERO);
        gl.setAlphaFunc(GL_ALWAYS, 0.0f);
        gl.setDepthFunc(GL_LESS);
        gl.setClearColour(vec4(0.0f, 0.0f, 1.0f, 1.0f));
        // An error made during set-up surfaces here and not inside the pass under test.
        gl.check();
    }

    // Asks for a state unlike the one found on every part, some parts twice.
    static void setEverything(RenderPass& pass, FBO& first, FBO& second)
    {
        // Target and viewport are each set twice. The last one must win inside the pass, while the
        // end of the pass must return to what was there before the first.
        pass.target(first).viewport(0, 0, 16, 8).target(second).viewport(box2(0, 0, 32, 16));
        // screenSpace() replaces the identity projection just set. Blending, depth testing and
        // culling are not named in this function; the changes the tests see in them come from
        // these calls.
        pass.projection(mat4::IDENTITY).screenSpace(2.0f).overlay();
        pass.alphaFunc(GL_GREATER, 0.05f).depthFunc(GL_LEQUAL).enable({GL_POLYGON_SMOOTH});
        // On, off and on again: the restore must give the off state found before the first call,
        // not one of the values in between.
        pass.disable({GL_POLYGON_SMOOTH}).enable({GL_POLYGON_SMOOTH});
        pass.scissor(box2(2, 2, 6, 6)).clear(vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }

    // Declared before offscreen, which keeps a pointer to it, so it is destroyed after offscreen.
    Texture2D texture{Texture::RGBA};
    FBO offscreen;
    FBO window{true};
};

TEST_F(RenderPassTest, SetsWhatThePassAsksForAndRestoresWhatItFound)
{
    const Snapshot found = Snapshot::take();
    {
        RenderPass pass;
        // The window comes first and the texture target second, so offscreen is the one expected
        // to be bound.
        setEverything(pass, window, offscreen);
        const Snapshot inside = Snapshot::take();
        EXPECT_EQ(inside.framebuffer, static_cast<GLint>(offscreen.handle()));
        EXPECT_EQ(inside.depthWrites, GL_FALSE);
        EXPECT_EQ(inside.viewport[2], 32);
        // 0.5 is 1 / 2.0, from the argument of screenSpace(). The identity set before it would
        // give 1 and the fixture's projection 3.
        EXPECT_FLOAT_EQ(inside.projectionX, 0.5f);
        EXPECT_FLOAT_EQ(inside.modelViewX, 1.0f);
        EXPECT_TRUE(inside.blend && inside.alphaTest && inside.polygonSmooth);
        EXPECT_FALSE(inside.depthTest || inside.cull);
        EXPECT_EQ(inside.blendSource, GL_SRC_ALPHA);
        EXPECT_EQ(inside.blendAlphaEquation, GL_MAX);
        EXPECT_EQ(inside.alphaFunction, GL_GREATER);
        EXPECT_EQ(inside.depthFunction, GL_LEQUAL);
        EXPECT_EQ(inside.matrixMode, GL_MODELVIEW);
        EXPECT_TRUE(inside.scissorTest);
        // The box runs from corner (2, 2) to corner (6, 6), while GL stores a width: 6 - 2 = 4.
        EXPECT_EQ(inside.scissor[2], 4);
        EXPECT_FLOAT_EQ(inside.clearBlue, 0.0f);
    }
    // The pass was destroyed at the closing brace, so this reads GL after the restore.
    expectSame(found, Snapshot::take());
    // The record must return as well as GL; a stale render target there would make a later use()
    // of it look unnecessary.
    EXPECT_EQ(GLState::current()->bindings().renderTarget, &window);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderPassTest, AnExceptionLeavingThePassRestoresToo)
{
    const Snapshot found = Snapshot::take();
    try {
        RenderPass pass;
        // The same target is given twice, so the restore is also tried when the second request
        // changes nothing.
        setEverything(pass, offscreen, offscreen);
        // Unwinding destroys the pass before the handler is entered, so the restore is complete by
        // the time GL is read again.
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    expectSame(found, Snapshot::take());
}

TEST_F(RenderPassTest, NestedPassesUnwindInTurn)
{
    const Snapshot found = Snapshot::take();
    {
        RenderPass outer;
        outer.target(offscreen).viewport(0, 0, 32, 16).overlay();
        const Snapshot outerState = Snapshot::take();
        {
            RenderPass inner;
            // Reverses settings made by the outer pass, so a restore to the state before both
            // passes would be caught by the next comparison.
            inner.target(window).disable({GL_BLEND}).enable({GL_DEPTH_TEST}).viewport(3, 3, 5, 5);
        }
        expectSame(outerState, Snapshot::take());
    }
    expectSame(found, Snapshot::take());
}

// A clear inside a scissored pass fills the box and nothing else; the
// pixels outside keep what the target held.
TEST_F(RenderPassTest, AScissoredClearFillsOnlyItsBox)
{
    {
        RenderPass pass;
        pass.target(offscreen).viewport(0, 0, 32, 16).clear(vec4(0.0f, 0.0f, 1.0f, 1.0f));
        // Opened while the first pass is alive, so it clears the same target. Objects in a scope
        // are destroyed in reverse order, so this one restores before the outer one does.
        RenderPass box;
        box.scissor(box2(4, 2, 12, 10)).clear(vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }
    // Both passes have ended and the window is the target again, so the texture's framebuffer must
    // be bound before its pixels are read.
    offscreen.bind();
    unsigned char pixels[16][32][4] = {};
    glReadPixels(0, 0, 32, 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // The far edges are excluded: x runs from 4 to 11 and y from 2 to 9, which makes 8 by
            // 8 pixels.
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 10;
            // ASSERT stops at the first wrong pixel, so a bad clear does not print up to 512
            // failures.
            ASSERT_EQ(pixels[y][x][0], inside ? 255 : 0) << x << ", " << y;
            ASSERT_EQ(pixels[y][x][2], inside ? 0 : 255) << x << ", " << y;
        }
    EXPECT_FALSE(enabled(GL_SCISSOR_TEST));
}

} // namespace
