#include "gl/glstate.h"

#include "gl/error.h"
#include "core/assert.h"
#include "core/format.h"
#include "core/logger.h"

#include <GL/glu.h>

#include <sstream>

namespace {

GLState* currentState = nullptr;

struct VersionInfo {
    const char* name;
    GLboolean (*available)();
};

// The GLEW flags are variables behind macros: read them through functions.
const VersionInfo VERSIONS[] = {
    {"1.1", [] { return GLboolean(GLEW_VERSION_1_1); }}, {"1.2", [] { return GLboolean(GLEW_VERSION_1_2); }},
    {"1.3", [] { return GLboolean(GLEW_VERSION_1_3); }}, {"1.4", [] { return GLboolean(GLEW_VERSION_1_4); }},
    {"1.5", [] { return GLboolean(GLEW_VERSION_1_5); }}, {"2.0", [] { return GLboolean(GLEW_VERSION_2_0); }},
    {"2.1", [] { return GLboolean(GLEW_VERSION_2_1); }},
};

void info(const std::string& message)
{
    FileLogger::instance().log(Logger::INFO, message);
}

const char* builtInErrorName(GLenum error)
{
    switch (error) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "Unknown OpenGL error";
    }
}

} // namespace

GLState::GLState(OpenGLVersion version) : GLState(version, Withheld()) {}

GLState::GLState(OpenGLVersion version, const Withheld& withheld)
{
    static unsigned long statesMade = 0;
    serial_ = ++statesMade;
    ORBIVEX_ASSERT(version >= OPENGL_1_1 && version <= OPENGL_2_1);

    // The GL library is linked with the program: nothing to open.
    info(">Loading the OpenGL library");
    info("<Loading the OpenGL library");

    loadEntryPoints(version);
    loadExtensions();

    // GLU is linked too; only gluErrorString is used.
    info(">Loading GLU");
    hasGlu_ = !withheld.glu;
    info("<Loading GLU");

    hasTransposeMatrix_ = !withheld.transposeMatrix && glLoadTransposeMatrixf && glMultTransposeMatrixf;
    hasSeparateBlend_ = !withheld.separateBlend && glBlendEquationSeparate && glBlendFuncSeparate;
    hasClampColor_ = !withheld.clampColor && glClampColorARB;

    textureUnits_ = std::make_unique<TextureUnits>(*this);
}

GLState::~GLState()
{
    if (currentState == this)
        currentState = nullptr;
    textureUnits_->unbindAll();
    info(">Unloading OpenGL");
    checkOnRelease();
    info("<Unloading OpenGL");
    info(">Unloading GLU");
    info("<Unloading GLU");
}

void GLState::loadEntryPoints(OpenGLVersion version)
{
    const VersionInfo& wanted = VERSIONS[version];
    const std::string step = strFormat("Loading the OpenGL %s entry points", wanted.name);
    info(">" + step);
    const GLenum result = glewInit();
    if (result != GLEW_OK)
        throw OpenGLError(strFormat("Cannot load OpenGL: %s", reinterpret_cast<const char*>(glewGetErrorString(result))));
    if (!wanted.available()) {
        const GLubyte* driverVersion = glGetString(GL_VERSION);
        throw OpenGLError(strFormat("OpenGL %s is not available (the driver offers %s)", wanted.name,
                                    driverVersion ? reinterpret_cast<const char*>(driverVersion) : "nothing"));
    }
    info("<" + step);
}

void GLState::loadExtensions()
{
    info(">Loading the OpenGL extensions");
    // GLEW loaded them all in glewInit; count those of the driver's list that
    // it knows and found every entry point of.
    const GLubyte* list = glGetString(GL_EXTENSIONS);
    std::istringstream names(list ? reinterpret_cast<const char*>(list) : "");
    std::string name;
    extensionCount_ = 0;
    while (names >> name)
        if (glewIsSupported(name.c_str()))
            ++extensionCount_;
    info(strFormat("*%d OpenGL extensions loaded.", extensionCount_));
    info("<Loading the OpenGL extensions");
}

GLState* GLState::current()
{
    return currentState;
}

void GLState::setCurrent(GLState* state)
{
    currentState = state;
}

void GLState::forgetBindings()
{
    bindings_ = Bindings();
    textureUnits_->forget();
}

void GLState::check()
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const std::string message = "GLstate.check: " + errorString(error);
    FileLogger::instance().log(Logger::EPICFAIL, message);
    throw AssertError(message);
}

void GLState::checkOnRelease()
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        FileLogger::instance().log(Logger::EPICFAIL, "GLstate.check: " + errorString(error));
}

bool GLState::test()
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return true;
    FileLogger::instance().log(Logger::WTF, "GLstate.test: " + errorString(error));
    return false;
}

std::string GLState::errorString(GLenum error) const
{
    if (hasGlu_) {
        // GLU has no text for some codes; its texts may carry bytes above
        // 127, which the log shows as plain ASCII.
        if (const GLubyte* text = gluErrorString(error)) {
            std::string result(reinterpret_cast<const char*>(text));
            for (char& c : result)
                c = static_cast<char>(c & 0x7F);
            return result;
        }
    }
    return builtInErrorName(error);
}

void GLState::enable(std::initializer_list<GLenum> capabilities)
{
    for (GLenum capability : capabilities)
        glEnable(capability);
    check();
}

void GLState::disable(std::initializer_list<GLenum> capabilities)
{
    for (GLenum capability : capabilities)
        glDisable(capability);
    check();
}

void GLState::loadMatrix(const mat4& matrix)
{
    if (hasTransposeMatrix_) {
        glLoadTransposeMatrixf(matrix.m);
    } else {
        const mat4 columnMajor = matrix.transposed();
        glLoadMatrixf(columnMajor.m);
    }
}

void GLState::multMatrix(const mat4& matrix)
{
    if (hasTransposeMatrix_) {
        glMultTransposeMatrixf(matrix.m);
    } else {
        const mat4 columnMajor = matrix.transposed();
        glMultMatrixf(columnMajor.m);
    }
}

void GLState::setBlend(BlendMode colorMode, BlendFactor colorSource, BlendFactor colorDestination,
                       BlendMode alphaMode, BlendFactor alphaSource, BlendFactor alphaDestination)
{
    if (hasSeparateBlend_) {
        glBlendEquationSeparate(colorMode, alphaMode);
        glBlendFuncSeparate(colorSource, colorDestination, alphaSource, alphaDestination);
    } else {
        glBlendFunc(colorSource, colorDestination);
        glBlendEquation(colorMode);
    }
}

void GLState::clampColor(bool vertex, bool fragment, bool read)
{
    if (hasClampColor_) {
        glClampColorARB(GL_CLAMP_VERTEX_COLOR_ARB, vertex ? GL_TRUE : GL_FALSE);
        glClampColorARB(GL_CLAMP_FRAGMENT_COLOR_ARB, fragment ? GL_TRUE : GL_FALSE);
        glClampColorARB(GL_CLAMP_READ_COLOR_ARB, read ? GL_TRUE : GL_FALSE);
        clampsVertexColour_ = vertex;
    }
    check();
}

void GLState::vertices(const std::vector<vec2>& points)
{
    for (const vec2& p : points)
        glVertex2f(p.x, p.y);
}

void GLState::vertices(const std::vector<vec3>& points)
{
    for (const vec3& p : points)
        glVertex3f(p.x, p.y, p.z);
}
