/*
 * Keeps a record of the GL state and sends a change only when the record differs, is not yet known
 * to match GL, or sending is forced. The constructor loads the entry points, finds out which
 * optional functions can be used, then sends initial values so that the record starts out true.
 * Setters go through needs() or sendCapability(), which hold the rule for skipping a call. Code
 * that changes recorded state by calling GL directly makes the record wrong until forgetBindings()
 * is called. Errors are read on request: check() throws, checkOnRelease() only logs and test()
 * reports the result to its caller.
 */
#include "gl/glstate.h"

#include "gl/error.h"
#include "core/assert.h"
#include "core/format.h"
#include "core/logger.h"

#include <GL/glu.h>

#include <sstream>

namespace {

// Set by setCurrent(), not by the constructor: a new GLState is not current until someone makes it
// so.
GLState* currentState = nullptr;

// A row of VERSIONS, which is indexed by the OpenGLVersion value; the rows must therefore stay in
// the order of that enum.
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
    // The counter only goes up, so a state built later never shares a serial with an earlier one,
    // even at the same address. DisplayList relies on this to tell whether its list belongs to the
    // current state.
    serial_ = ++statesMade;
    ORBIVEX_ASSERT(version >= OPENGL_1_1 && version <= OPENGL_2_1);

    // The GL library is linked with the program: nothing to open.
    info(">Loading the OpenGL library");
    info("<Loading the OpenGL library");

    // This comes first because the tests below read function pointers that glewInit fills in.
    loadEntryPoints(version);
    loadExtensions();

    // GLU is linked too; only gluErrorString is used.
    info(">Loading GLU");
    hasGlu_ = !withheld.glu;
    info("<Loading GLU");

    // GLEW's function names are pointers here, null when the driver lacks the function. A withheld
    // feature counts as missing even if the driver has it, which selects the fallback path.
    hasTransposeMatrix_ = !withheld.transposeMatrix && glLoadTransposeMatrixf && glMultTransposeMatrixf;
    hasSeparateBlend_ = !withheld.separateBlend && glBlendEquationSeparate && glBlendFuncSeparate;
    hasClampColor_ = !withheld.clampColor && glClampColorARB;

    textureUnits_ = std::make_unique<TextureUnits>(*this);

    // GL's own initial values, sent so that the record knows every part but
    // the viewport and scissor box (the window's size; whoever opened the
    // window sets them).
    const RenderState initial;
    // Forcing sends a value even where the fresh record already holds the same one; the earlier
    // setting is put back afterwards.
    const bool forcing = forceStateChanges_;
    forceStateChanges_ = true;
    // The second argument selects all recorded capabilities: with three of them it would be (1 <<
    // 3) - 1 = 7, the bits 0 to 2.
    setCapabilities(initial.enabled, (1u << RenderState::CAPABILITY_COUNT) - 1);
    setParts(initial, RenderState::ALL_PARTS & ~(RenderState::VIEWPORT | RenderState::SCISSOR));
    forceStateChanges_ = forcing;
    check();
}

GLState::~GLState()
{
    // If another state has been made current meanwhile, it stays current.
    if (currentState == this)
        currentState = nullptr;
    textureUnits_->unbindAll();
    info(">Unloading OpenGL");
    // This calls glGetError, so the GL context must still exist when the state is destroyed.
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
    // glewInit needs a current GL context, so the window must have made one before a GLState is
    // built.
    const GLenum result = glewInit();
    if (result != GLEW_OK)
        throw OpenGLError(strFormat("Cannot load OpenGL: %s", reinterpret_cast<const char*>(glewGetErrorString(result))));
    // Success from glewInit does not promise the wanted version, so that is tested separately.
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
    // The driver gives the names as one string separated by spaces, which the stream splits.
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

// For use after GL was changed behind the record. The recorded values stay, but none counts as
// known any more, so the next setter call for each part is sent even if its value is equal.
void GLState::forgetBindings()
{
    bindings_ = Bindings();
    textureUnits_->forget();
    knownParts_ = 0;
    knownCapabilities_ = 0;
}

void GLState::check()
{
    // glGetError also clears the error it returns, so an error is reported once, by whichever
    // check reads it first. It may stem from a GL call made well before this one.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const std::string message = "GLstate.check: " + errorString(error);
    FileLogger::instance().log(Logger::EPICFAIL, message);
    throw AssertError(message);
}

// Meant for destructors: an exception leaving one would end the program, so the error is only
// logged.
void GLState::checkOnRelease()
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        FileLogger::instance().log(Logger::EPICFAIL, "GLstate.check: " + errorString(error));
}

// Consumes the error as check() does, but lets the caller carry on without the feature it tried.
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
            // Clearing the top bit keeps the length but may change the letter: byte 0xE9 becomes
            // 0x69, an 'i'.
            std::string result(reinterpret_cast<const char*>(text));
            for (char& c : result)
                c = static_cast<char>(c & 0x7F);
            return result;
        }
    }
    return builtInErrorName(error);
}

// Marks the part as known before anything is sent, so a caller that gets true must update state_
// and call GL. For an equal value, the first call after forgetBindings() returns true and the
// second false, unless changes are forced.
bool GLState::needs(unsigned part, bool same)
{
    const bool known = (knownParts_ & part) != 0;
    knownParts_ |= part;
    return forceStateChanges_ || !known || !same;
}

// The rule of needs(), kept per capability bit. With enabled at 5 (bits 0 and 2), turning bit 2 on
// again sends nothing once it is known; turning it off leaves 1.
void GLState::sendCapability(int bit, bool on)
{
    const unsigned mask = 1u << bit;
    const bool same = ((state_.enabled & mask) != 0) == on;
    const bool known = (knownCapabilities_ & mask) != 0;
    if (known && same && !forceStateChanges_)
        return;
    knownCapabilities_ |= mask;
    state_.enabled = on ? state_.enabled | mask : state_.enabled & ~mask;
    if (on)
        glEnable(RenderState::CAPABILITIES[bit]);
    else
        glDisable(RenderState::CAPABILITIES[bit]);
}

void GLState::setCapability(GLenum capability, bool on)
{
    // A negative result means the record has no bit for this capability, so it is sent on each
    // call.
    const int bit = RenderState::capabilityBit(capability);
    if (bit >= 0) {
        sendCapability(bit, on);
    } else if (on) {
        // Not one the record keeps: GL says whether it is one at all.
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Only bits set in which are touched, and enabled gives their values: which 6 with enabled 2 turns
// bit 1 on and bit 2 off, and leaves bit 0 alone.
void GLState::setCapabilities(unsigned enabled, unsigned which)
{
    for (int bit = 0; bit < RenderState::CAPABILITY_COUNT; ++bit)
        if ((which & (1u << bit)) != 0)
            sendCapability(bit, (enabled & (1u << bit)) != 0);
}

void GLState::enable(std::initializer_list<GLenum> capabilities)
{
    for (GLenum capability : capabilities)
        setCapability(capability, true);
    // One check covers the whole list, so an error does not tell which capability caused it.
    check();
}

void GLState::disable(std::initializer_list<GLenum> capabilities)
{
    for (GLenum capability : capabilities)
        setCapability(capability, false);
    check();
}

void GLState::setBlend(BlendMode colorMode, BlendFactor colorSource, BlendFactor colorDestination,
                       BlendMode alphaMode, BlendFactor alphaSource, BlendFactor alphaDestination)
{
    setBlend(BlendState{static_cast<GLenum>(colorMode), static_cast<GLenum>(colorSource),
                        static_cast<GLenum>(colorDestination), static_cast<GLenum>(alphaMode),
                        static_cast<GLenum>(alphaSource), static_cast<GLenum>(alphaDestination)});
}

void GLState::setBlend(const BlendState& blend)
{
    // The six values are compared as a whole, so a change in one of them sends them all.
    if (!needs(RenderState::BLEND, blend == state_.blend))
        return;
    state_.blend = blend;
    if (hasSeparateBlend_) {
        glBlendEquationSeparate(blend.colorMode, blend.alphaMode);
        glBlendFuncSeparate(blend.colorSource, blend.colorDestination, blend.alphaSource, blend.alphaDestination);
    } else {
        // Without the separate functions the colour mode and factors apply to alpha too, and the
        // alpha values are only recorded.
        glBlendFunc(blend.colorSource, blend.colorDestination);
        glBlendEquation(blend.colorMode);
    }
}

void GLState::setAlphaFunc(GLenum function, float reference)
{
    if (!needs(RenderState::ALPHA_FUNC,
               function == state_.alphaFunction && reference == state_.alphaReference))
        return;
    state_.alphaFunction = function;
    state_.alphaReference = reference;
    glAlphaFunc(function, reference);
}

void GLState::setDepthFunc(GLenum function)
{
    if (!needs(RenderState::DEPTH_FUNC, function == state_.depthFunction))
        return;
    state_.depthFunction = function;
    glDepthFunc(function);
}

// Like setScissor(), this does not call check(): a negative width or height, which GL rejects,
// surfaces at a later check.
void GLState::setViewport(const box2& box)
{
    if (!needs(RenderState::VIEWPORT, box == state_.viewport))
        return;
    state_.viewport = box;
    glViewport(box.x0, box.y0, box.width(), box.height());
}

void GLState::setScissor(const box2& box)
{
    if (!needs(RenderState::SCISSOR, box == state_.scissor))
        return;
    state_.scissor = box;
    glScissor(box.x0, box.y0, box.width(), box.height());
}

void GLState::setClearColour(const vec4& colour)
{
    if (!needs(RenderState::CLEAR_COLOUR, colour == state_.clearColour))
        return;
    state_.clearColour = colour;
    glClearColor(colour.x, colour.y, colour.z, colour.w);
}

void GLState::setPointSize(float size)
{
    if (!needs(RenderState::POINT_SIZE, size == state_.pointSize))
        return;
    state_.pointSize = size;
    glPointSize(size);
}

void GLState::setProjection(const mat4& matrix)
{
    if (!needs(RenderState::PROJECTION, matrix == state_.projection))
        return;
    state_.projection = matrix;
    glMatrixMode(GL_PROJECTION);
    loadMatrix(matrix);
    // Model-view is left as the selected matrix, so matrix calls that follow do not change the
    // projection by accident.
    glMatrixMode(GL_MODELVIEW);
}

void GLState::setModelView(const mat4& matrix)
{
    if (!needs(RenderState::MODEL_VIEW, matrix == state_.modelView))
        return;
    state_.modelView = matrix;
    glMatrixMode(GL_MODELVIEW);
    loadMatrix(matrix);
}

void GLState::pushModelView(const mat4& matrix)
{
    // The known flag is saved with the matrix. If GL's matrix was unknown before, the product
    // recorded below is unknown too, and the next setModelView() is still sent.
    placed_.push_back(Placed{state_.modelView, (knownParts_ & RenderState::MODEL_VIEW) != 0});
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    multMatrix(matrix);
    // Mirrors glMultMatrix, which multiplies on the right: the new matrix acts on a vertex first,
    // then the earlier model-view.
    state_.modelView = state_.modelView * matrix;
}

void GLState::popModelView()
{
    // Each pop needs its own push; the test comes before glPopMatrix, so GL's stack is not popped
    // too often.
    if (placed_.empty())
        throw AssertError("GLState.popModelView: no placement to end");
    const Placed before = placed_.back();
    placed_.pop_back();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    state_.modelView = before.modelView;
    // Only the model-view bit goes back to its saved value; other parts set during the placement
    // keep theirs.
    knownParts_ = before.known ? knownParts_ | RenderState::MODEL_VIEW : knownParts_ & ~RenderState::MODEL_VIEW;
}

// A selected part still goes through its setter, so unchanged values cost no GL call. Capabilities
// are not covered here; setCapabilities() handles them.
void GLState::setParts(const RenderState& state, unsigned parts)
{
    if (parts & RenderState::VIEWPORT)
        setViewport(state.viewport);
    if (parts & RenderState::SCISSOR)
        setScissor(state.scissor);
    if (parts & RenderState::BLEND)
        setBlend(state.blend);
    if (parts & RenderState::ALPHA_FUNC)
        setAlphaFunc(state.alphaFunction, state.alphaReference);
    if (parts & RenderState::DEPTH_FUNC)
        setDepthFunc(state.depthFunction);
    if (parts & RenderState::CLEAR_COLOUR)
        setClearColour(state.clearColour);
    if (parts & RenderState::POINT_SIZE)
        setPointSize(state.pointSize);
    if (parts & RenderState::PROJECTION)
        setProjection(state.projection);
    if (parts & RenderState::MODEL_VIEW)
        setModelView(state.modelView);
}

void GLState::clear(bool colour, bool depth)
{
    // glClear obeys the write masks and the scissor test: while the target in use has no DEPTH in
    // its mask, clearing depth has no effect.
    const GLbitfield mask = (colour ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u);
    if (mask != 0)
        glClear(mask);
}

void GLState::hint(GLenum target, GLenum mode)
{
    // Hints are not recorded, so each call reaches GL.
    glHint(target, mode);
}

// Loads into whichever matrix mode is selected, so the caller sets the mode first. mat4 stores
// rows one after another while glLoadMatrixf expects columns; the fallback transposes, which moves
// m[1] to index 4.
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

void GLState::clampColor(bool vertex, bool fragment, bool read)
{
    // Without the extension nothing is sent and clampsVertexColour_ keeps its value.
    if (hasClampColor_) {
        glClampColorARB(GL_CLAMP_VERTEX_COLOR_ARB, vertex ? GL_TRUE : GL_FALSE);
        glClampColorARB(GL_CLAMP_FRAGMENT_COLOR_ARB, fragment ? GL_TRUE : GL_FALSE);
        glClampColorARB(GL_CLAMP_READ_COLOR_ARB, read ? GL_TRUE : GL_FALSE);
        clampsVertexColour_ = vertex;
    }
    check();
}

// Must run between glBegin and glEnd. There is no check() here because glGetError is not allowed
// between those two.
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
