// The one object through which the game acquires OpenGL: it loads the entry
// points (GLEW) once the window's context exists, keeps every binding cache
// (texture units, framebuffer, program, buffer, renderbuffer), and offers the
// conveniences every GL class uses: the error check after GL calls, batch
// enable/disable, matrix loading and blend set-up.
// The window creates it; GL classes reach it through GLState::current().
#pragma once

#include <GL/glew.h>

#include "gl/textureunit.h"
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

    void enable(std::initializer_list<GLenum> capabilities);
    void disable(std::initializer_list<GLenum> capabilities);

    // Replace or multiply the current GL matrix by a row-major mat4.
    void loadMatrix(const mat4& matrix);
    void multMatrix(const mat4& matrix);

    // Without separate blending only the colour arguments apply. Neither
    // enables GL_BLEND nor checks for errors.
    void setBlend(BlendMode colorMode, BlendFactor colorSource, BlendFactor colorDestination, BlendMode alphaMode,
                  BlendFactor alphaSource, BlendFactor alphaDestination);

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

    // Forgets every cached binding, the texture units' included, so that the
    // next bind or use of anything reaches GL. For GL changed behind the
    // wrappers: a call of code that does not go through them, or a new
    // context. Nothing is unbound in GL.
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
};
