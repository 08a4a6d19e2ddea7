// The one object through which the game acquires OpenGL: it loads the entry
// points (GLEW) once the window's context exists, keeps every binding cache
// (texture units, framebuffer, program, buffer, renderbuffer) and the one
// record of the fixed-function state (RenderState: capabilities, blending,
// alpha and depth tests, viewport, scissor, clear colour, matrices). Every
// change of that state goes through here and reaches GL only when it differs
// from the record; GL is never asked what it holds. forceStateChanges(true)
// sends every change to GL all the same, to prove the record innocent when a
// picture looks wrong. It also offers the error check after GL calls.
// The window creates it; GL classes reach it through GLState::current().
#pragma once

#include <GL/glew.h>

#include "gl/renderstate.h"
#include "gl/textureunit.h"
#include "math/box2.h"
#include "math/mat4.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class FBO;
class GLBuffer;
class RenderBuffer;
class Shader;

class GLState {
public:
    enum OpenGLVersion { OPENGL_1_1, OPENGL_1_2, OPENGL_1_3, OPENGL_1_4, OPENGL_1_5, OPENGL_2_0, OPENGL_2_1 };

    enum BlendMode {
        ADD = GL_FUNC_ADD,
        SUBTRACT = GL_FUNC_SUBTRACT,
        REVERSE_SUBTRACT = GL_FUNC_REVERSE_SUBTRACT,
        MIN = GL_MIN,
        MAX = GL_MAX,
    };

    enum BlendFactor {
        ZERO = GL_ZERO,
        ONE = GL_ONE,
        DST_COLOR = GL_DST_COLOR,
        SRC_COLOR = GL_SRC_COLOR,
        ONE_MINUS_DST_COLOR = GL_ONE_MINUS_DST_COLOR,
        ONE_MINUS_SRC_COLOR = GL_ONE_MINUS_SRC_COLOR,
        SRC_ALPHA = GL_SRC_ALPHA,
        ONE_MINUS_SRC_ALPHA = GL_ONE_MINUS_SRC_ALPHA,
        DST_ALPHA = GL_DST_ALPHA,
        ONE_MINUS_DST_ALPHA = GL_ONE_MINUS_DST_ALPHA,
        SRC_ALPHA_SATURATE = GL_SRC_ALPHA_SATURATE,
    };

    enum CullMode { BACK = GL_BACK, FRONT = GL_FRONT, FRONT_AND_BACK = GL_FRONT_AND_BACK };

    // Optional features to treat as absent even when the driver has them, so
    // that the fallback paths can be exercised on any machine. The game never
    // sets them.
    struct Withheld {
        bool glu = false;
        bool transposeMatrix = false;
        bool separateBlend = false;
        bool clampColor = false;
    };

    // Needs the window's GL context to be current. Throws OpenGLError when
    // the entry points cannot be loaded or the version is missing.
    explicit GLState(OpenGLVersion version);
    GLState(OpenGLVersion version, const Withheld& withheld);
    ~GLState();
    GLState(const GLState&) = delete;
    GLState& operator=(const GLState&) = delete;

    // The process-wide GL state; nullptr until the window made one.
    static GLState* current();
    static void setCurrent(GLState* state);
    // Tells GL states apart even where a new one takes a freed one's
    // address: objects kept across contexts (display lists) compare it.
    unsigned long serial() const { return serial_; }

    // A pending GL error is fatal: logged at EPICFAIL, then AssertError.
    void check();
    // A pending GL error is logged at WTF and reported as false.
    bool test();
    // The check for destructors: logs a pending error as check() does but
    // never throws, since a throw out of a destructor (or during the unwinding
    // of another error) would end the process on the spot, without a word.
    void checkOnRelease();
    std::string errorString(GLenum error) const;

    // What GL holds, as far as the record knows: only the parts and
    // capabilities set since the state was made or forgotten are known.
    const RenderState& renderState() const { return state_; }
    unsigned knownParts() const { return knownParts_; }
    unsigned knownCapabilities() const { return knownCapabilities_; }

    // Capabilities of RenderState::CAPABILITIES only (anything else is a
    // programming error); the list is checked once at the end.
    void enable(std::initializer_list<GLenum> capabilities);
    void disable(std::initializer_list<GLenum> capabilities);
    void setCapability(GLenum capability, bool on);
    // The whole set of capabilities as RenderState::enabled holds them;
    // `which` picks the bits to set.
    void setCapabilities(unsigned enabled, unsigned which);

    // Without separate blending only the colour arguments apply. Neither
    // enables GL_BLEND nor checks for errors.
    void setBlend(BlendMode colorMode, BlendFactor colorSource, BlendFactor colorDestination, BlendMode alphaMode,
                  BlendFactor alphaSource, BlendFactor alphaDestination);
    void setBlend(const BlendState& blend);
    void setAlphaFunc(GLenum function, float reference);
    void setDepthFunc(GLenum function);
    void setViewport(const box2& box);
    void setScissor(const box2& box);
    void setClearColour(const vec4& colour);
    void setPointSize(float size);
    // The matrices, row-major; GL's matrix mode is left at GL_MODELVIEW.
    void setProjection(const mat4& matrix);
    void setModelView(const mat4& matrix);
    // Every part of `state` that `parts` names (RenderState::Part bits).
    void setParts(const RenderState& state, unsigned parts);

    // Clears the bound target's colour (and depth) with the recorded clear
    // colour, inside the scissor box while the scissor test is on.
    void clear(bool colour, bool depth);
    // A rendering hint: set once, never recorded.
    void hint(GLenum target, GLenum mode);

    // On: every change reaches GL, equal to the record or not.
    void forceStateChanges(bool on) { forceStateChanges_ = on; }
    bool forcesStateChanges() const { return forceStateChanges_; }

    // An object's placement: until the matching popModelView() the
    // model-view matrix is the recorded one times `matrix` (object to
    // world), and the record says so. GL multiplies and keeps the matrix to
    // go back to on its own stack, as the drawing always had it. Pairs nest.
    void pushModelView(const mat4& matrix);
    void popModelView();

    // Replace or multiply the current GL matrix by a row-major mat4, behind
    // the record's back: for tests that study the matrices themselves.
    void loadMatrix(const mat4& matrix);
    void multMatrix(const mat4& matrix);

    // Keeps values above 1 in float targets when all are false; does nothing
    // (but check) where the driver cannot change clamping.
    void clampColor(bool vertex, bool fragment, bool read);

    // Inside a glBegin/glEnd block the caller opened.
    void vertices(const std::vector<vec2>& points);
    void vertices(const std::vector<vec3>& points);

    // What GL has bound, as far as the wrappers know. A wrapper skips the
    // GL call when it finds itself here and clears its own entry when it is
    // destroyed, so a later object at the same address is never taken for
    // bound.
    struct Bindings {
        const FBO* framebuffer = nullptr;
        // The target whose write masks are in effect (FBO::use()); a pass
        // makes it the target again when it ends.
        FBO* renderTarget = nullptr;
        // The program last handed to glUseProgram.
        const Shader* program = nullptr;
        // The buffer object bound last, whatever its target.
        const GLBuffer* buffer = nullptr;
        const RenderBuffer* renderbuffer = nullptr;
    };

    Bindings& bindings() { return bindings_; }
    TextureUnits& textureUnits() { return *textureUnits_; }

    // Forgets every cached binding, the texture units' included, and marks
    // every part of the render-state record unknown, so that the next bind,
    // use or state change of anything reaches GL. For GL changed behind the
    // wrappers: a call of code that does not go through them, or a new
    // context. Nothing is unbound or reset in GL; a pass that puts a part back
    // before it was set again puts back what the record last held.
    void forgetBindings();

    bool hasGlu() const { return hasGlu_; }
    bool hasTransposeMatrix() const { return hasTransposeMatrix_; }
    bool hasSeparateBlend() const { return hasSeparateBlend_; }
    bool hasClampColor() const { return hasClampColor_; }
    // Whether GL clamps the colours a vertex shader passes on to [0, 1]: GL's
    // default, and the only way without the clamping control.
    bool clampsVertexColour() const { return clampsVertexColour_; }
    // Extensions of the driver's list that were loaded with all entry points.
    int extensionCount() const { return extensionCount_; }

private:
    void loadEntryPoints(OpenGLVersion version);

    unsigned long serial_ = 0;
    void loadExtensions();

    bool hasGlu_ = false;
    bool hasTransposeMatrix_ = false;
    bool hasSeparateBlend_ = false;
    bool hasClampColor_ = false;
    bool clampsVertexColour_ = true;
    int extensionCount_ = 0;
    Bindings bindings_;
    std::unique_ptr<TextureUnits> textureUnits_;

    // Whether a change must reach GL: the part is unknown, differs, or
    // every change is forced. Marks the part known.
    bool needs(unsigned part, bool same);
    void sendCapability(int bit, bool on);

    // A fresh record holds GL's initial values, none of them known yet: the
    // first change of each reaches GL whatever it is.
    RenderState state_;
    // The model-view matrices pushModelView() will go back to, and whether
    // the record knew each.
    struct Placed {
        mat4 modelView;
        bool known;
    };
    std::vector<Placed> placed_;
    unsigned knownParts_ = 0;
    unsigned knownCapabilities_ = 0;
    bool forceStateChanges_ = false;
};
