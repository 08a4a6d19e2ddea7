/*
 * Runs GLState against a live GL context and judges it by what the driver reports through glGet
 * calls, not by what the object claims. GLState keeps a record of bindings and render state so
 * that repeated calls can be skipped; several tests change GL directly to tell a skipped call from
 * one that was made. Others construct a second GLState with a feature withheld, to drive the
 * fallback path on a driver that has the feature. GL errors stay pending until something reads
 * them, so tests raise one on purpose and then look at who consumes it, what is logged and what is
 * thrown.
 */
#include "gl/fbo.h"
#include "gl/renderbuffer.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "gl/textureunit.h"
#include "gl/vbo.h"

#include "core/assert.h"
#include "support/glcontext.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Here true means the feature is taken away. The arguments are positional, so withheld(false,
// true, false, false) drops the transpose entry points and nothing else. All four flags are
// assigned, so none depends on a default.
GLState::Withheld withheld(bool glu, bool transpose, bool separateBlend, bool clampColor)
{
    GLState::Withheld w;
    w.glu = glu;
    w.transposeMatrix = transpose;
    w.separateBlend = separateBlend;
    w.clampColor = clampColor;
    return w;
}

// The fixture fetches the current GLState for each test but does not reset render state. A test
// that depends on a particular matrix mode, viewport or capability has to set it itself.
class GLStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes first because the glGetError() loop below needs a context to talk to.
        ensureGLContext();
        state = GLState::current();
        ASSERT_NE(nullptr, state);
        // Errors left from earlier work are drained here. Otherwise the first check() in a test
        // would report an error that the test did not cause.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // GL writes nothing when it rejects a name, so -1 comes back in that case. Use it only for
    // names that yield one value, as there is room for just one.
    GLint integer(GLenum name)
    {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    // The GL matrix as row-major elements, read back from the driver.
    mat4 modelView()
    {
        float columnMajor[16] = {};
        glGetFloatv(GL_MODELVIEW_MATRIX, columnMajor);
        mat4 result;
        // GL returns columns one after another, so row r, column c sits at 4 * c + r. The x
        // translation, row 0 and column 3, is therefore read from index 12.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                result.at(r, c) = columnMajor[4 * c + r];
        return result;
    }

    // 0xFFFF is not a capability, so GL changes no state and records GL_INVALID_ENUM, which stays
    // pending until glGetError() is called.
    static void raiseInvalidEnum() { glEnable(0xFFFF); }

    // Borrowed from GLState::current() in SetUp(), and not deleted by the fixture.
    GLState* state = nullptr;
    // Every element different, and not symmetric, so a missed transpose shows.
    const mat4 a = mat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // It does not commute with a: the first element of the product is 14 in one order and 50 in
    // the other, so multiplying on the wrong side shows up.
    const mat4 b = mat4(2, 0, 1, 3, 0, 1, 0, -1, 4, 0, 1, 0, 0, 2, 0, 1);
};

// EXPECT rather than ASSERT lets one run list every differing element, which makes a transposed
// matrix easy to recognise. The text in what tells apart calls made in a loop or at several
// stages.
void expectMatrixEq(const mat4& expected, const mat4& actual, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected.m[i], actual.m[i]) << what << ", element " << i;
}

TEST_F(GLStateTest, ConstructionLogsStepsAndTheExtensionCount)
{
    // The capture has to be in place before the constructor runs, since the lines under test are
    // written during construction.
    LogCapture log;
    GLState second(GLState::OPENGL_2_0);
    const std::vector<std::string> lines = log.at(Logger::INFO);
    // The expected line is built from the object's own count, so the test holds on drivers with
    // different extension lists.
    const std::string note = "*" + std::to_string(second.extensionCount()) + " OpenGL extensions loaded.";
    EXPECT_EQ(1, log.count(Logger::INFO, note));

    // GL_EXTENSIONS is one string of names separated by spaces, so reading it word by word counts
    // what the driver offers.
    std::istringstream names(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    int listed = 0;
    std::string name;
    while (names >> name)
        ++listed;
    EXPECT_GT(second.extensionCount(), 0);
    // The driver's list is an upper bound only: loading fewer extensions than are offered is
    // accepted.
    EXPECT_LE(second.extensionCount(), listed);

    int depth = 0;
    for (const std::string& line : lines) {
        // A line starting with '>' opens a step and one starting with '<' closes it; other lines
        // count as zero. The order > > < < gives depths 1, 2, 1, 0. A negative depth means a step
        // was closed before it was opened.
        depth += line[0] == '>' ? 1 : (line[0] == '<' ? -1 : 0);
        EXPECT_GE(depth, 0) << line;
    }
    EXPECT_EQ(0, depth) << "every opening line is closed";
    EXPECT_EQ(state, GLState::current()) << "a new GLState does not make itself current";
}

TEST_F(GLStateTest, DestroyingTheCurrentStateClearsThePointer)
{
    {
        // The inner scope makes the object die while it is still the current one, which is the
        // case under test.
        GLState second(GLState::OPENGL_2_0);
        GLState::setCurrent(&second);
        EXPECT_EQ(&second, GLState::current());
    }
    EXPECT_EQ(nullptr, GLState::current());
    // The destructor leaves the pointer null and does not bring back the earlier state, so the
    // fixture's state is made current again by hand.
    GLState::setCurrent(state);
}

// Every cache GLState keeps, on a GL whose bindings were changed behind the
// wrappers: a second bind trusts the cache and leaves GL as it is; after
// forgetBindings() the same bind reaches GL again.
TEST_F(GLStateTest, ForgottenBindingsReachGLAgain)
{
    TempDir dir;
    writeFileBytes(dir.file("flat.vs"), "#version 120\nvoid main()\n{\n    gl_Position = ftransform();\n}\n");
    writeFileBytes(dir.file("flat.fs"), "#version 120\nvoid main()\n{\n    gl_FragColor = vec4(1.0);\n}\n");
    Shader shader(dir.file("flat.vs"), dir.file("flat.fs"));
    Texture2D texture(Texture::RGBA);
    texture.setImage(0, 16, 16, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
    // Declared before the FBO that points to it, so it is destroyed after that FBO.
    Texture2D attached(Texture::RGBA);
    attached.setImage(0, 16, 16, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
    FBO target;
    target.color(0).texture = &attached;
    target.color(0).kind = GL_TEXTURE_2D;
    target.color(0).attach();
    RenderBuffer depth(RenderBuffer::DEPTH_COMPONENT, 16, 16, false);
    VBO buffer;
    // Filled by texture.bind(), which returns the unit it used. The lambdas capture it by
    // reference, so bind must run before changeBehind and bound have a meaningful unit to work
    // with.
    int unit = -1;

    struct Case {
        const char* cache;
        std::function<void()> bind;
        std::function<void()> changeBehind;
        // What GL has now, and what it must have after bind().
        std::function<GLint()> read;
        // A function and not a stored value, because the texture unit is known only once bind()
        // has run.
        std::function<GLint()> bound;
    };
    // Each changeBehind must leave a value other than the bound one. For the active unit, (unit +
    // 1) % 2 does so: unit 0 gives 1, and units 1 and 2 give 0 and 1. The texture case unbinds on
    // whichever unit is active, so it relies on bind() having left the texture's own unit
    // selected.
    const Case cases[] = {
        {"framebuffer", [&] { target.bind(); }, [] { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0); },
         [&] { return integer(GL_FRAMEBUFFER_BINDING_EXT); }, [&] { return GLint(target.handle()); }},
        {"render target's write mask", [&] { target.use(); }, [] { glDepthMask(GL_TRUE); },
         [&] { return integer(GL_DEPTH_WRITEMASK); }, [] { return GLint(GL_FALSE); }},
        {"program", [&] { shader.use(); }, [] { glUseProgram(0); }, [&] { return integer(GL_CURRENT_PROGRAM); },
         [&] { return GLint(shader.program()); }},
        {"buffer", [&] { buffer.bind(); }, [] { glBindBuffer(GL_ARRAY_BUFFER, 0); },
         [&] { return integer(GL_ARRAY_BUFFER_BINDING); }, [&] { return GLint(buffer.handle()); }},
        {"renderbuffer", [&] { depth.bind(); }, [] { glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0); },
         [&] { return integer(GL_RENDERBUFFER_BINDING_EXT); }, [&] { return GLint(depth.handle()); }},
        {"texture on its unit", [&] { unit = texture.bind(); }, [] { glBindTexture(GL_TEXTURE_2D, 0); },
         [&] { return integer(GL_TEXTURE_BINDING_2D); }, [&] { return GLint(texture.handle()); }},
        {"active unit", [&] { unit = texture.bind(); }, [&] { glActiveTexture(GL_TEXTURE0 + (unit + 1) % 2); },
         [&] { return integer(GL_ACTIVE_TEXTURE) - GL_TEXTURE0; }, [&] { return GLint(unit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cache);
        c.bind();
        // Shows that the bind works at all before the cache is examined; without that the later
        // comparisons would mean nothing.
        ASSERT_EQ(c.bound(), c.read());
        c.changeBehind();
        const GLint behind = c.read();
        // If the direct call had changed nothing, the next comparison would pass whether or not
        // the cache was used.
        ASSERT_NE(c.bound(), behind);
        c.bind();
        // GL still holding the value set behind the wrapper proves that the second bind made no GL
        // call for it.
        EXPECT_EQ(behind, c.read()) << "a cached binding reached GL";
        state->forgetBindings();
        c.bind();
        EXPECT_EQ(c.bound(), c.read()) << "a forgotten binding did not reach GL";
    }
    state->check();
}

// Every part of the render-state record, on a GL changed behind the
// record's back: setting what the record holds again leaves GL alone; with
// state changes forced, or after forgetBindings(), the same set reaches GL.
TEST_F(GLStateTest, RecordedStateReachesGLOnlyWhenItChangesUnlessForced)
{
    auto first = [&](GLenum name) { return integer(name); };
    // Returns the first component only. The buffer has room for 16 floats because GL writes a
    // whole matrix for the matrix names.
    auto real = [](GLenum name) {
        float v[16] = {};
        glGetFloatv(name, v);
        return v[0];
    };
    struct Case {
        const char* part;
        std::function<void()> set;
        std::function<void()> changeBehind;
        std::function<float()> read;
        // Compared with ==, so the values are ones a float holds exactly, such as 0.25, 0.5 and
        // small integers.
        float wanted;
    };
    // Each pair differs in the component that read returns. The two viewports, for instance, have
    // the same far corner but start at x = 3 and x = 0, and only x is read.
    const Case cases[] = {
        {"capability", [&] { state->enable({GL_BLEND}); }, [] { glDisable(GL_BLEND); },
         [] { return glIsEnabled(GL_BLEND) ? 1.0f : 0.0f; }, 1.0f},
        {"blend", [&] { state->setBlend(GLState::ADD, GLState::SRC_ALPHA, GLState::ONE, GLState::ADD, GLState::ONE,
                                         GLState::ONE); },
         [] { glBlendFunc(GL_ONE, GL_ZERO); }, [&] { return float(first(GL_BLEND_SRC_RGB)); }, float(GL_SRC_ALPHA)},
        {"alpha function", [&] { state->setAlphaFunc(GL_GREATER, 0.25f); }, [] { glAlphaFunc(GL_GREATER, 0.5f); },
         [&] { return real(GL_ALPHA_TEST_REF); }, 0.25f},
        {"depth function", [&] { state->setDepthFunc(GL_LEQUAL); }, [] { glDepthFunc(GL_LESS); },
         [&] { return float(first(GL_DEPTH_FUNC)); }, float(GL_LEQUAL)},
        {"viewport", [&] { state->setViewport(box2(3, 0, 64, 64)); }, [] { glViewport(0, 0, 64, 64); },
         [&] { return real(GL_VIEWPORT); }, 3.0f},
        {"scissor", [&] { state->setScissor(box2(5, 0, 64, 64)); }, [] { glScissor(0, 0, 64, 64); },
         [&] { return real(GL_SCISSOR_BOX); }, 5.0f},
        {"clear colour", [&] { state->setClearColour(vec4(0.5f, 0.0f, 0.0f, 1.0f)); },
         [] { glClearColor(0.0f, 0.0f, 0.0f, 1.0f); }, [&] { return real(GL_COLOR_CLEAR_VALUE); }, 0.5f},
        {"point size", [&] { state->setPointSize(4.0f); }, [] { glPointSize(1.0f); },
         [&] { return real(GL_POINT_SIZE); }, 4.0f},
        {"projection", [&] { state->setProjection(mat4::scale(2.0f)); },
         [] {
             // glLoadIdentity() acts on the selected matrix. The mode goes back to GL_MODELVIEW
             // afterwards because the model-view case below calls glLoadIdentity() without
             // choosing a mode.
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
             glMatrixMode(GL_MODELVIEW);
         },
         [&] { return real(GL_PROJECTION_MATRIX); }, 2.0f},
        {"model-view", [&] { state->setModelView(mat4::scale(3.0f)); }, [] { glLoadIdentity(); },
         [&] { return real(GL_MODELVIEW_MATRIX); }, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        c.set();
        ASSERT_EQ(c.wanted, c.read());
        c.changeBehind();
        const float behind = c.read();
        // Guards the next comparison: a change that had no effect would make a skipped call and a
        // repeated one look alike.
        ASSERT_NE(c.wanted, behind);
        c.set();
        EXPECT_EQ(behind, c.read()) << "a recorded state reached GL again";
        state->forceStateChanges(true);
        c.set();
        // Forcing ends before the result is read, so the forgetBindings() half and the following
        // cases run with normal recording.
        state->forceStateChanges(false);
        EXPECT_EQ(c.wanted, c.read()) << "a forced state did not reach GL";
        // The forced set brought GL back to the wanted value, so it has to be changed again before
        // forgetting can be tested.
        c.changeBehind();
        state->forgetBindings();
        c.set();
        EXPECT_EQ(c.wanted, c.read()) << "a forgotten state did not reach GL";
    }
    state->check();
}

TEST_F(GLStateTest, VersionOutsideTheListIsAnInternalError)
{
    // One value beyond the list and one below it, as a test against the upper end alone could let
    // -1 through.
    EXPECT_THROW(GLState(static_cast<GLState::OpenGLVersion>(7)), AssertError);
    EXPECT_THROW(GLState(static_cast<GLState::OpenGLVersion>(-1)), AssertError);
}

TEST_F(GLStateTest, ErrorStringWithAndWithoutGlu)
{
    ASSERT_TRUE(state->hasGlu());
    EXPECT_EQ("invalid enumerant", state->errorString(GL_INVALID_ENUM));
    EXPECT_EQ("out of memory", state->errorString(GL_OUT_OF_MEMORY));

    // Only GLU is withheld, so the names below come from GLState itself and not from the library.
    GLState withoutGlu(GLState::OPENGL_2_0, withheld(true, false, false, false));
    // The known codes run without a gap from 0x500 to 0x505. Their neighbours 0x4FF and 0x506
    // catch a lookup that is off by one at either end.
    const struct {
        GLenum code;
        const char* name;
    } cases[] = {
        {0, "GL_NO_ERROR"},
        {0x500, "GL_INVALID_ENUM"},
        {0x501, "GL_INVALID_VALUE"},
        {0x502, "GL_INVALID_OPERATION"},
        {0x503, "GL_STACK_OVERFLOW"},
        {0x504, "GL_STACK_UNDERFLOW"},
        {0x505, "GL_OUT_OF_MEMORY"},
        {0x506, "Unknown OpenGL error"},
        {0x4FF, "Unknown OpenGL error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, withoutGlu.errorString(c.code)) << std::hex << c.code;
    // A code GLU has no text for falls back to the built-in name.
    EXPECT_EQ("Unknown OpenGL error", state->errorString(0x4FF));
}

TEST_F(GLStateTest, CheckLogsEpicFailThenThrowsTheInternalError)
{
    // Starts from no pending error, so the one reported below must be the one raised here.
    state->check();
    LogCapture log;
    raiseInvalidEnum();
    // A second, different error, GL_INVALID_VALUE, raised while the first is pending. The report
    // must still name the invalid enumerant, and only one line may be logged.
    glLineWidth(-1.0f);
    try {
        state->check();
        // Reached only when check() returns normally; the expected path jumps straight to the
        // handler.
        FAIL() << "check() let a GL error pass";
    } catch (const AssertError& error) {
        EXPECT_EQ("GLstate.check: invalid enumerant", std::string(error.what()));
    }
    EXPECT_EQ(std::vector<std::string>{"GLstate.check: invalid enumerant"}, log.at(Logger::EPICFAIL));
}

TEST_F(GLStateTest, ReleasingAGLObjectWithAnErrorPendingLogsItAndCarriesOn)
{
    LogCapture log;
    {
        Texture2D texture(Texture::RGBA);
        // Raised after the texture was constructed, so the pending error is first met while the
        // texture is being released.
        raiseInvalidEnum();
    } // a throwing destructor would end the process here
    EXPECT_EQ(std::vector<std::string>{"GLstate.check: invalid enumerant"}, log.at(Logger::EPICFAIL));
    EXPECT_TRUE(state->test()) << "the error was consumed";
}

TEST_F(GLStateTest, TestLogsWtfAndReturnsFalse)
{
    LogCapture log;
    EXPECT_TRUE(state->test());
    raiseInvalidEnum();
    EXPECT_FALSE(state->test());
    EXPECT_TRUE(state->test()) << "the error was consumed";
    // Comparing the whole list also shows that the two successful calls logged nothing at this
    // level. Unlike check(), test() reports through its return value and does not throw.
    EXPECT_EQ(std::vector<std::string>{"GLstate.test: invalid enumerant"}, log.at(Logger::WTF));
}

TEST_F(GLStateTest, EnableAndDisableSwitchTheWholeListThenCheckOnce)
{
    state->enable({GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE});
    EXPECT_TRUE(glIsEnabled(GL_BLEND) && glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_CULL_FACE));
    // GL_BLEND is left out of the list so that the test can see that unlisted capabilities keep
    // their state.
    state->disable({GL_DEPTH_TEST, GL_CULL_FACE});
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_CULL_FACE));

    // The bad element does not stop the ones after it; the one check reports it.
    EXPECT_THROW(state->enable({0xFFFF, GL_ALPHA_TEST}), AssertError);
    // The exception comes after the whole list has been applied, so a caller that catches it finds
    // the valid capabilities switched.
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));

    // An empty list still checks.
    raiseInvalidEnum();
    EXPECT_THROW(state->enable({}), AssertError);
    raiseInvalidEnum();
    EXPECT_THROW(state->disable({}), AssertError);
    // The throwing calls consumed their errors, so the same empty list now passes.
    EXPECT_NO_THROW(state->enable({}));
}

TEST_F(GLStateTest, MatricesReachGLTheSameWithAndWithoutTransposeEntryPoints)
{
    // Without driver support both passes of the loop would take the CPU path and the comparison
    // would prove nothing.
    ASSERT_TRUE(state->hasTransposeMatrix());
    GLState cpuTranspose(GLState::OPENGL_2_0, withheld(false, true, false, false));
    ASSERT_FALSE(cpuTranspose.hasTransposeMatrix());
    // modelView() reads the model-view matrix, so that has to be the one selected when matrices
    // are loaded.
    glMatrixMode(GL_MODELVIEW);
    for (GLState* s : {state, &cpuTranspose}) {
        const char* which = s == state ? "driver transpose" : "CPU transpose";
        s->loadMatrix(a);
        expectMatrixEq(a, modelView(), which);
        s->multMatrix(b);
        // The new matrix goes on the right, as with glMultMatrix: the current a becomes a * b.
        expectMatrixEq(a * b, modelView(), which);
        // A column vector moved by the loaded matrix: the translation column.
        s->loadMatrix(mat4::translation(1.0f, 2.0f, 3.0f));
        // Row 1, column 3 holds the y translation, 2. With a transpose missed, the 2 would be at
        // row 3, column 1 and this element would be 0.
        const mat4 read = modelView();
        EXPECT_FLOAT_EQ(2.0f, read.at(1, 3)) << which;
    }
    glLoadIdentity();
    state->check();
}

// A placement multiplies the recorded model-view as GL multiplies its own,
// nests, and its end puts both back; one begun while the record did not know
// the model-view leaves it unknown.
TEST_F(GLStateTest, PlacementsMultiplyTheRecordedModelViewAndEndWhereTheyBegan)
{
    state->setModelView(a);
    state->pushModelView(b);
    // Record and driver are compared separately, because a record that drifted from GL would make
    // later calls be skipped wrongly.
    expectMatrixEq(a * b, state->renderState().modelView, "record, placed");
    expectMatrixEq(a * b, modelView(), "GL, placed");
    state->pushModelView(a);
    expectMatrixEq(a * b * a, state->renderState().modelView, "record, nested");
    expectMatrixEq(a * b * a, modelView(), "GL, nested");
    state->popModelView();
    expectMatrixEq(a * b, modelView(), "GL, back one");
    state->popModelView();
    expectMatrixEq(a, state->renderState().modelView, "record, ended");
    expectMatrixEq(a, modelView(), "GL, ended");
    EXPECT_NE(0u, state->knownParts() & RenderState::MODEL_VIEW);
    // Both placements have been ended, so a third pop has nothing to return to and must throw.
    EXPECT_THROW(state->popModelView(), AssertError) << "no placement to end";

    // From here the record does not know the model-view. A balanced push and pop must not mark it
    // as known, since the matrix put back was never recorded.
    state->forgetBindings();
    state->pushModelView(b);
    state->popModelView();
    EXPECT_EQ(0u, state->knownParts() & RenderState::MODEL_VIEW);
    // Setting the matrix outright makes it known again and leaves an identity behind.
    state->setModelView(mat4::IDENTITY);
    state->check();
}

TEST_F(GLStateTest, SetBlendWithAndWithoutSeparateBlending)
{
    ASSERT_TRUE(state->hasSeparateBlend());
    // Blending is switched off first so that the check further down can show that setBlend() does
    // not switch it on.
    glDisable(GL_BLEND);
    // Colour and alpha get different equations and factors, so a call that applied one set to both
    // would fail.
    state->setBlend(GLState::ADD, GLState::SRC_ALPHA, GLState::ONE_MINUS_SRC_ALPHA, GLState::MAX, GLState::ONE,
                    GLState::ONE);
    EXPECT_EQ(GL_FUNC_ADD, integer(GL_BLEND_EQUATION_RGB));
    EXPECT_EQ(GL_MAX, integer(GL_BLEND_EQUATION_ALPHA));
    EXPECT_EQ(GL_SRC_ALPHA, integer(GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, integer(GL_BLEND_DST_RGB));
    EXPECT_EQ(GL_ONE, integer(GL_BLEND_SRC_ALPHA));
    EXPECT_EQ(GL_ONE, integer(GL_BLEND_DST_ALPHA));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    GLState colourOnly(GLState::OPENGL_2_0, withheld(false, false, true, false));
    // Every value expected below differs from what the first half left in GL, so none of the
    // comparisons can pass on leftovers.
    colourOnly.setBlend(GLState::REVERSE_SUBTRACT, GLState::DST_COLOR, GLState::ZERO, GLState::MIN,
                        GLState::ONE_MINUS_DST_ALPHA, GLState::SRC_ALPHA_SATURATE);
    EXPECT_EQ(GL_FUNC_REVERSE_SUBTRACT, integer(GL_BLEND_EQUATION_RGB));
    EXPECT_EQ(GL_DST_COLOR, integer(GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_ZERO, integer(GL_BLEND_DST_RGB));
    // Without separate blending the alpha arguments have no effect: alpha follows colour.
    EXPECT_EQ(GL_FUNC_REVERSE_SUBTRACT, integer(GL_BLEND_EQUATION_ALPHA));
    EXPECT_EQ(GL_DST_COLOR, integer(GL_BLEND_SRC_ALPHA));
    EXPECT_EQ(GL_ZERO, integer(GL_BLEND_DST_ALPHA));
    state->check();
}

TEST_F(GLStateTest, ClampColorSetsAllThreeTargetsOrOnlyChecks)
{
    ASSERT_TRUE(state->hasClampColor());
    state->clampColor(false, true, false);
    EXPECT_EQ(GL_FALSE, integer(GL_CLAMP_VERTEX_COLOR_ARB));
    EXPECT_FALSE(state->clampsVertexColour());
    EXPECT_EQ(GL_TRUE, integer(GL_CLAMP_FRAGMENT_COLOR_ARB));
    EXPECT_EQ(GL_FALSE, integer(GL_CLAMP_READ_COLOR_ARB));
    // The opposite of the first call on each target, so every target is seen in both states.
    state->clampColor(true, false, true);
    EXPECT_EQ(GL_TRUE, integer(GL_CLAMP_VERTEX_COLOR_ARB));
    EXPECT_TRUE(state->clampsVertexColour());
    EXPECT_EQ(GL_FALSE, integer(GL_CLAMP_FRAGMENT_COLOR_ARB));
    EXPECT_EQ(GL_TRUE, integer(GL_CLAMP_READ_COLOR_ARB));

    GLState noClamp(GLState::OPENGL_2_0, withheld(false, false, false, true));
    noClamp.clampColor(false, false, false);
    // The call before asked for false, but GL keeps the true set earlier: without the feature
    // nothing is sent.
    EXPECT_EQ(GL_TRUE, integer(GL_CLAMP_VERTEX_COLOR_ARB));
    EXPECT_TRUE(noClamp.clampsVertexColour()) << "GL still clamps";
    raiseInvalidEnum();
    // The error check still runs when there is nothing to set.
    EXPECT_THROW(noClamp.clampColor(false, false, false), AssertError);
}

TEST_F(GLStateTest, VerticesAreEmittedInOrder)
{
    // Feedback mode hands back every vertex GL received, in window coordinates.
    glViewport(0, 0, 256, 256);
    // With both matrices at identity the vertex coordinates are already clip coordinates, which
    // makes the window positions easy to work out.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLfloat feedback[64] = {};
    // GL requires the buffer to be given before feedback mode is entered. GL_3D asks for x, y and
    // z for each vertex.
    glFeedbackBuffer(64, GL_3D, feedback);
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    // GL permits few calls between glBegin() and glEnd(), and glGetError() is not one of them, so
    // the error check waits until after the block.
    state->vertices(std::vector<vec2>{vec2(-1.0f, -1.0f), vec2(0.5f, 0.0f)});
    state->vertices(std::vector<vec3>{vec3(0.0f, 0.5f, 1.0f)});
    glEnd();
    // Leaving feedback mode returns the number of values written: three points, each a token and
    // three coordinates, make 12.
    ASSERT_EQ(12, glRenderMode(GL_RENDER));
    state->check();
    // On a 256 pixel viewport x and y map as (v + 1) * 128, so 0.5 becomes 192 and 0 becomes 128.
    // Depth maps as (z + 1) / 2, so the two vec2 points, with z = 0, land at 0.5 and z = 1 lands
    // at 1.
    const float expected[3][3] = {{0.0f, 0.0f, 0.5f}, {192.0f, 128.0f, 0.5f}, {128.0f, 192.0f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GL_POINT_TOKEN, static_cast<GLenum>(feedback[4 * i]));
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(expected[i][k], feedback[4 * i + 1 + k]) << "vertex " << i << ", coordinate " << k;
    }
}

} // namespace
