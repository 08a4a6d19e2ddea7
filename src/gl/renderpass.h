// One drawing pass as a scope: it sets the render target, viewport,
// matrices and depth/blend/alpha/cull state the pass needs, and puts back
// what it found when the scope ends (also when an exception passes). A part
// set twice in one pass is restored to what the pass found before the first
// time, so a pass that walks several targets or viewports (the blur levels)
// is one object. Nothing a pass changes outlives it: a pass that needs a
// state sets it itself instead of relying on the one before.
//
// The matrix mode is left at GL_MODELVIEW, where the drawing code expects it.
#pragma once

#include <GL/glew.h>

#include "gl/glstate.h"
#include "math/box2.h"
#include "math/mat4.h"

#include <initializer_list>

class FBO;

class RenderPass {
public:
    // Changes nothing yet; needs the process-wide GL state.
    RenderPass();
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    // Makes `fbo` the render target (FBO::use()). At the end the target that
    // was in use comes back; when none was known the new one stays.
    RenderPass& target(FBO& fbo);
    RenderPass& viewport(int x, int y, int width, int height);
    RenderPass& viewport(const box2& box);
    RenderPass& projection(const mat4& matrix);
    RenderPass& modelView(const mat4& matrix);
    RenderPass& enable(std::initializer_list<GLenum> capabilities);
    RenderPass& disable(std::initializer_list<GLenum> capabilities);
    // GLState::setBlend; enabling GL_BLEND is a separate enable().
    RenderPass& blend(GLState::BlendMode colorMode, GLState::BlendFactor colorSource,
                      GLState::BlendFactor colorDestination, GLState::BlendMode alphaMode,
                      GLState::BlendFactor alphaSource, GLState::BlendFactor alphaDestination);
    RenderPass& alphaFunc(GLenum function, float reference);
    RenderPass& depthFunc(GLenum function);

    // Blending on, with straight alpha for colour and max for alpha (so a
    // translucent layer never lowers the coverage already written).
    RenderPass& translucent();
    // A flat layer over the frame (menus, splash, text, the round's
    // background, camera overlays): translucent(), alpha test on, depth test
    // and face culling off. The alpha function stays what the pass found.
    RenderPass& overlay();
    // Projection that shows x from -aspect to aspect and y from -1 to 1
    // across the viewport; identity model-view.
    RenderPass& screenSpace(float aspect);

private:
    static constexpr int MAX_CAPABILITIES = 8;

    void setCapability(GLenum capability, bool on);

    GLState& gl_;

    bool targetSet_ = false;
    FBO* target_ = nullptr;
    bool viewportSet_ = false;
    GLint viewport_[4] = {};
    bool projectionSet_ = false;
    GLfloat projection_[16] = {};
    bool modelViewSet_ = false;
    GLfloat modelView_[16] = {};
    bool blendSet_ = false;
    GLint blend_[6] = {};
    bool alphaFuncSet_ = false;
    GLint alphaFunction_ = GL_ALWAYS;
    GLfloat alphaReference_ = 0.0f;
    bool depthFuncSet_ = false;
    GLint depthFunction_ = GL_LESS;
    int capabilityCount_ = 0;
    GLenum capabilities_[MAX_CAPABILITIES] = {};
    bool wasEnabled_[MAX_CAPABILITIES] = {};
};
