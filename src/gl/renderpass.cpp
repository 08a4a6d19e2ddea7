/*
 * Changes GL state for the length of a scope and puts it back in the destructor. The state setters
 * first have save() or setCapability() copy the recorded value into found_, then pass the new one
 * to GLState. The destructor restores the capabilities, then the parts other than the viewport,
 * then the render target, and the viewport last. Setters return the pass itself so that calls can
 * be chained.
 */
#include "gl/renderpass.h"

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "core/logger.h"

#include <exception>
#include <string>

RenderPass::RenderPass() : gl_(currentGLState()) {}

RenderPass::~RenderPass()
{
    // Only the bits in restoredCapabilities_ are sent, so capabilities the pass never touched, or
    // the record did not know, stay as they are.
    gl_.setCapabilities(found_.enabled, restoredCapabilities_);
    gl_.setParts(found_, restoredParts_ & ~RenderState::VIEWPORT);
    // The target comes back before the viewport that belongs to it.
    if (targetSet_ && target_ != nullptr) {
        // The end of a scope must not throw (it may run while an exception
        // passes): a target that cannot be used again is logged.
        try {
            target_->use();
        } catch (const std::exception& error) {
            FileLogger::instance().log(Logger::EPICFAIL, std::string("RenderPass: ") + error.what());
        }
    }
    gl_.setParts(found_, restoredParts_ & RenderState::VIEWPORT);
    gl_.checkOnRelease();
}

// Has to run before the GLState setter, which replaces the recorded value and marks the part
// known.
void RenderPass::save(unsigned parts)
{
    const unsigned fresh = parts & ~savedParts_;
    if (fresh == 0)
        return;
    const RenderState& now = gl_.renderState();
    if (fresh & RenderState::VIEWPORT)
        found_.viewport = now.viewport;
    if (fresh & RenderState::SCISSOR)
        found_.scissor = now.scissor;
    if (fresh & RenderState::BLEND)
        found_.blend = now.blend;
    if (fresh & RenderState::ALPHA_FUNC) {
        found_.alphaFunction = now.alphaFunction;
        found_.alphaReference = now.alphaReference;
    }
    if (fresh & RenderState::DEPTH_FUNC)
        found_.depthFunction = now.depthFunction;
    if (fresh & RenderState::CLEAR_COLOUR)
        found_.clearColour = now.clearColour;
    if (fresh & RenderState::POINT_SIZE)
        found_.pointSize = now.pointSize;
    if (fresh & RenderState::PROJECTION)
        found_.projection = now.projection;
    if (fresh & RenderState::MODEL_VIEW)
        found_.modelView = now.modelView;
    savedParts_ |= fresh;
    // Saved and restorable differ: with VIEWPORT (1) and BLEND (4) fresh and only VIEWPORT known,
    // savedParts_ gains 5 but restoredParts_ gains 1, and the blending stays as the pass set it.
    restoredParts_ |= fresh & gl_.knownParts();
}

RenderPass& RenderPass::target(FBO& fbo)
{
    // A flag of its own is needed because target_ may be null when no target was in use; a second
    // call must not then take the pass's own first target for the one found.
    if (!targetSet_) {
        targetSet_ = true;
        target_ = gl_.bindings().renderTarget;
    }
    fbo.use();
    return *this;
}

RenderPass& RenderPass::viewport(int x, int y, int width, int height)
{
    return viewport(box2(x, y, x + width, y + height));
}

RenderPass& RenderPass::viewport(const box2& box)
{
    save(RenderState::VIEWPORT);
    gl_.setViewport(box);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::projection(const mat4& matrix)
{
    save(RenderState::PROJECTION);
    gl_.setProjection(matrix);
    return *this;
}

RenderPass& RenderPass::modelView(const mat4& matrix)
{
    save(RenderState::MODEL_VIEW);
    gl_.setModelView(matrix);
    return *this;
}

void RenderPass::setCapability(GLenum capability, bool on)
{
    const int bit = RenderState::capabilityBit(capability);
    // GL_BLEND is entry 2 of the list, so its mask is 4. An unlisted capability gets mask 0, which
    // saves nothing, and still goes on to GLState::setCapability().
    const unsigned mask = bit >= 0 ? 1u << bit : 0u;
    if ((savedCapabilities_ & mask) == 0 && mask != 0) {
        savedCapabilities_ |= mask;
        restoredCapabilities_ |= mask & gl_.knownCapabilities();
        found_.enabled = (found_.enabled & ~mask) | (gl_.renderState().enabled & mask);
    }
    gl_.setCapability(capability, on);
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
    save(RenderState::BLEND);
    gl_.setBlend(colorMode, colorSource, colorDestination, alphaMode, alphaSource, alphaDestination);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::alphaFunc(GLenum function, float reference)
{
    save(RenderState::ALPHA_FUNC);
    gl_.setAlphaFunc(function, reference);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::depthFunc(GLenum function)
{
    save(RenderState::DEPTH_FUNC);
    gl_.setDepthFunc(function);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::pointSize(float size)
{
    save(RenderState::POINT_SIZE);
    gl_.setPointSize(size);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::scissor(const box2& box)
{
    save(RenderState::SCISSOR);
    gl_.setScissor(box);
    // The box and the test are saved apart, one as a part and one as a capability bit, so both
    // come back at the end.
    return enable({GL_SCISSOR_TEST});
}

RenderPass& RenderPass::clear(const vec4& colour)
{
    return clearTarget(colour, false);
}

RenderPass& RenderPass::clearWithDepth(const vec4& colour)
{
    return clearTarget(colour, true);
}

RenderPass& RenderPass::clearTarget(const vec4& colour, bool depth)
{
    save(RenderState::CLEAR_COLOUR);
    gl_.setClearColour(colour);
    gl_.clear(true, depth);
    gl_.check();
    return *this;
}

RenderPass& RenderPass::translucent()
{
    enable({GL_BLEND});
    // With separate blending, a source alpha of 0.25 over a stored 0.75 mixes the colours 1 to 3
    // and leaves alpha at 0.75; GL ignores the factors when the mode is MAX.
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
    // With aspect 2, x is scaled by 0.5, so x = 2 lands on the right edge at 1.
    projection(mat4::scale(1.0f / aspect, 1.0f, 1.0f));
    return modelView(mat4::IDENTITY);
}
