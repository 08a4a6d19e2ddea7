// One drawing pass as a scope: it sets the render target, viewport, scissor,
// matrices and depth/blend/alpha/cull state the pass needs, clears, and puts
// back what it found when the scope ends (also when an exception passes).
// A part set twice in one pass is restored to what the pass found before the
// first time, so a pass that walks several targets or viewports (the blur
// levels) is one object. Nothing a pass changes outlives it: a pass that
// needs a state sets it itself instead of relying on the one before.
//
// Every change goes through GLState's record: what the pass found is taken
// from the record, never read back from GL, and only what differs reaches
// GL. The matrix mode is left at GL_MODELVIEW, where the drawing code
// expects it.
#pragma once

#include <GL/glew.h>

#include "gl/glstate.h"
#include "gl/renderstate.h"
#include "math/box2.h"
#include "math/mat4.h"
#include "math/vec4.h"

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
    RenderPass& pointSize(float size);
    // Only `box` of the target is drawn or cleared (the scissor test on).
    RenderPass& scissor(const box2& box);
    // Fills the target (inside the scissor box when one is set) with
    // `colour`; clearWithDepth() also resets the depth buffer.
    RenderPass& clear(const vec4& colour);
    RenderPass& clearWithDepth(const vec4& colour);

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
    // Keeps what the record holds for `parts` before the pass first changes them.
    void save(unsigned parts);
    void setCapability(GLenum capability, bool on);
    RenderPass& clearTarget(const vec4& colour, bool depth);

    GLState& gl_;

    bool targetSet_ = false;
    FBO* target_ = nullptr;
    // What the pass found, for the parts and capabilities it changed; a
    // part the record did not know is left as the pass set it.
    RenderState found_;
    unsigned savedParts_ = 0;
    unsigned restoredParts_ = 0;
    unsigned savedCapabilities_ = 0;
    unsigned restoredCapabilities_ = 0;
};
