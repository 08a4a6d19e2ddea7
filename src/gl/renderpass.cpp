#include "gl/renderpass.h"

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "core/assert.h"
#include "core/logger.h"

#include <exception>
#include <string>

namespace {

void loadColumnMajor(GLenum mode, const GLfloat* matrix)
{
    glMatrixMode(mode);
    glLoadMatrixf(matrix);
}

} // namespace

RenderPass::RenderPass() : gl_(currentGLState()) {}

RenderPass::~RenderPass()
{
    // Reverse order of kind, so that the target comes back before the
    // viewport that belongs to it.
    for (int i = capabilityCount_ - 1; i >= 0; --i) {
        if (wasEnabled_[i])
            glEnable(capabilities_[i]);
        else
            glDisable(capabilities_[i]);
    }
    if (depthFuncSet_)
        glDepthFunc(static_cast<GLenum>(depthFunction_));
    if (alphaFuncSet_)
        glAlphaFunc(static_cast<GLenum>(alphaFunction_), alphaReference_);
    if (blendSet_) {
        gl_.setBlend(static_cast<GLState::BlendMode>(blend_[0]), static_cast<GLState::BlendFactor>(blend_[1]),
                     static_cast<GLState::BlendFactor>(blend_[2]), static_cast<GLState::BlendMode>(blend_[3]),
                     static_cast<GLState::BlendFactor>(blend_[4]), static_cast<GLState::BlendFactor>(blend_[5]));
    }
    if (projectionSet_)
        loadColumnMajor(GL_PROJECTION, projection_);
    if (modelViewSet_)
        loadColumnMajor(GL_MODELVIEW, modelView_);
    glMatrixMode(GL_MODELVIEW);
    if (targetSet_ && target_ != nullptr) {
        // The end of a scope must not throw (it may run while an exception
        // passes): a target that cannot be used again is logged.
        try {
            target_->use();
        } catch (const std::exception& error) {
            FileLogger::instance().log(Logger::EPICFAIL, std::string("RenderPass: ") + error.what());
        }
    }
    if (viewportSet_)
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    gl_.checkOnRelease();
}

RenderPass& RenderPass::target(FBO& fbo)
{
    if (!targetSet_) {
        targetSet_ = true;
        target_ = gl_.bindings().renderTarget;
    }
    fbo.use();
    return *this;
}

RenderPass& RenderPass::viewport(int x, int y, int width, int height)
{
    if (!viewportSet_) {
        viewportSet_ = true;
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }
    glViewport(x, y, width, height);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::viewport(const box2& box)
{
    return viewport(box.x0, box.y0, box.width(), box.height());
}

RenderPass& RenderPass::projection(const mat4& matrix)
{
    if (!projectionSet_) {
        projectionSet_ = true;
        glGetFloatv(GL_PROJECTION_MATRIX, projection_);
    }
    glMatrixMode(GL_PROJECTION);
    gl_.loadMatrix(matrix);
    glMatrixMode(GL_MODELVIEW);
    return *this;
}

RenderPass& RenderPass::modelView(const mat4& matrix)
{
    if (!modelViewSet_) {
        modelViewSet_ = true;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView_);
    }
    glMatrixMode(GL_MODELVIEW);
    gl_.loadMatrix(matrix);
    return *this;
}

void RenderPass::setCapability(GLenum capability, bool on)
{
    bool known = false;
    for (int i = 0; i < capabilityCount_ && !known; ++i)
        known = capabilities_[i] == capability;
    if (!known) {
        ORBIVEX_ASSERT(capabilityCount_ < MAX_CAPABILITIES);
        capabilities_[capabilityCount_] = capability;
        wasEnabled_[capabilityCount_] = glIsEnabled(capability) == GL_TRUE;
        ++capabilityCount_;
    }
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

RenderPass& RenderPass::enable(std::initializer_list<GLenum> capabilities)
{
    for (GLenum capability : capabilities)
        setCapability(capability, true);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::disable(std::initializer_list<GLenum> capabilities)
{
    for (GLenum capability : capabilities)
        setCapability(capability, false);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::blend(GLState::BlendMode colorMode, GLState::BlendFactor colorSource,
                              GLState::BlendFactor colorDestination, GLState::BlendMode alphaMode,
                              GLState::BlendFactor alphaSource, GLState::BlendFactor alphaDestination)
{
    if (!blendSet_) {
        blendSet_ = true;
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blend_[0]);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blend_[1]);
        glGetIntegerv(GL_BLEND_DST_RGB, &blend_[2]);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blend_[3]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_[4]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_[5]);
    }
    gl_.setBlend(colorMode, colorSource, colorDestination, alphaMode, alphaSource, alphaDestination);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::alphaFunc(GLenum function, float reference)
{
    if (!alphaFuncSet_) {
        alphaFuncSet_ = true;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunction_);
        glGetFloatv(GL_ALPHA_TEST_REF, &alphaReference_);
    }
    glAlphaFunc(function, reference);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::depthFunc(GLenum function)
{
    if (!depthFuncSet_) {
        depthFuncSet_ = true;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunction_);
    }
    glDepthFunc(function);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::translucent()
{
    enable({GL_BLEND});
    return blend(GLState::ADD, GLState::SRC_ALPHA, GLState::ONE_MINUS_SRC_ALPHA, GLState::MAX, GLState::ONE,
                 GLState::ONE);
}

RenderPass& RenderPass::overlay()
{
    enable({GL_ALPHA_TEST});
    disable({GL_DEPTH_TEST, GL_CULL_FACE});
    return translucent();
}

RenderPass& RenderPass::screenSpace(float aspect)
{
    projection(mat4::scale(1.0f / aspect, 1.0f, 1.0f));
    return modelView(mat4::IDENTITY);
}
