/*
 * Manages framebuffer objects and the window's framebuffer behind one interface. Attachments are
 * filled in and attached first; use() then binds the framebuffer, applies its write mask and
 * verifies that it is complete. Two pointers in the shared GL state save repeated work: one names
 * the framebuffer bound last, the other the target whose mask is in effect. They differ when a
 * framebuffer is bound only to attach something to it.
 */
#include "gl/fbo.h"

#include "gl/currentstate.h"
#include "gl/error.h"
#include "gl/renderbuffer.h"
#include "gl/glstate.h"
#include "gl/texture.h"
#include "gl/textureunit.h"
#include "core/assert.h"
#include "core/format.h"

namespace {
const char* statusName(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT: return "an attachment is incomplete";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT: return "nothing is attached";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return "attachments differ in size";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT: return "attachments differ in format";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: return "a draw buffer has no attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: return "the read buffer has no attachment";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return "this combination of formats is unsupported";
    default: return "unknown status";
    }
}

// Cube-map faces are not among these kinds, so attach() refuses them.
bool isTextureKind(GLenum kind) {
    return kind == GL_TEXTURE_1D || kind == GL_TEXTURE_2D || kind == GL_TEXTURE_3D;
}
} // namespace

FBO::FBO(bool isScreen) : glState_(currentGLState()), isScreen_(isScreen) {
    if (isScreen) {
        // No framebuffer object is generated for the window: handle_ stays 0, the name by which GL
        // binds the window's own framebuffer.
        colors_.push_back(std::make_unique<Attachment>(*this, GL_BACK));
        writeMask_ = SCREEN_MASK;
        return;
    }
    glGenFramebuffersEXT(1, &handle_);
    glState_.check();
    GLint colorPoints = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &colorPoints);
    // One entry per point the driver offers, so color(i) is GL_COLOR_ATTACHMENT0_EXT + i.
    for (int i = 0; i < colorPoints; ++i)
        colors_.push_back(std::make_unique<Attachment>(*this, GL_COLOR_ATTACHMENT0_EXT + i));
    stencil_ = std::make_unique<Attachment>(*this, GL_STENCIL_ATTACHMENT_EXT);
    depth_ = std::make_unique<Attachment>(*this, GL_DEPTH_ATTACHMENT_EXT);
    // This mask lacks DEPTH, so use() turns depth writes off until setWriteMask() adds that bit.
    writeMask_ = OFFSCREEN_MASK;
}

FBO::~FBO() {
    GLState::Bindings& bindings = glState_.bindings();
    // Both pointers are cleared, or a later FBO at the same address would pass for bound or in
    // use.
    if (bindings.framebuffer == this)
        bindings.framebuffer = nullptr;
    if (bindings.renderTarget == this)
        bindings.renderTarget = nullptr;
    if (handle_ != 0)
        glDeleteFramebuffersEXT(1, &handle_);
    glState_.checkOnRelease();
}

void FBO::bind() {
    if (glState_.bindings().framebuffer == this)
        return;
    if (!isScreen_) {
        for (const auto& color : colors_)
            if (isTextureKind(color->kind) && color->texture != nullptr)
                glState_.textureUnits().unbind(*color->texture);
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, handle_);
    glState_.check();
    glState_.bindings().framebuffer = this;
}

void FBO::use() {
    bind();
    // The masks are global in GL, not kept per framebuffer. bind() alone leaves them as they are,
    // so attaching to another FBO does not make the current target send its masks again.
    if (glState_.bindings().renderTarget != this) {
        glState_.bindings().renderTarget = this;
        glColorMask((writeMask_ & RED) != 0, (writeMask_ & GREEN) != 0, (writeMask_ & BLUE) != 0,
                    (writeMask_ & ALPHA) != 0);
        glDepthMask((writeMask_ & DEPTH) != 0);
        // Stencil writes are switched off for whichever target is in use; the write mask has no
        // bit for them.
        glStencilMask(0);
    }
    glState_.check();
    checkStatus();
}

void FBO::setWriteMask(int mask) {
    writeMask_ = mask;
    // A new mask on the target in use takes effect at its next use().
    if (glState_.bindings().renderTarget == this)
        glState_.bindings().renderTarget = nullptr;
}

bool FBO::checkStatus() {
    // GL reports on the framebuffer bound now, so this one must be bound first, as use() does.
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // A refused framebuffer ends the program like any GL failure; the status
    // in words says which attachment to look at.
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
        throw FBOError(strFormat("framebuffer %u is incomplete: %s (0x%X)", handle_, statusName(status),
                                    status));
    return true;
}

GLenum FBO::status() {
    bind();
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
}

// The same index means different points: 1 gives GL_COLOR_ATTACHMENT1_EXT off-screen and GL_AUX0
// in the window.
GLenum FBO::drawBufferPoint(int index) const {
    if (!isScreen_) {
        ORBIVEX_ASSERT(index >= 0 && index < colorCount());
        return GL_COLOR_ATTACHMENT0_EXT + index;
    }
    static const GLenum windowBuffers[] = {GL_BACK, GL_AUX0, GL_AUX1, GL_AUX2};
    ORBIVEX_ASSERT(index >= 0 && index < 4);
    return windowBuffers[index];
}

void FBO::setDrawBuffers(const std::vector<int>& indices) {
    // The upper limit is the size of the array below.
    ORBIVEX_ASSERT(!indices.empty() && indices.size() <= 16);
    GLenum points[16] = {};
    for (size_t i = 0; i < indices.size(); ++i)
        points[i] = drawBufferPoint(indices[i]);
    // A single index goes through glDrawBuffer, which accepts GL_BACK for the window.
    if (indices.size() == 1)
        glDrawBuffer(points[0]);
    else
        glDrawBuffers(static_cast<GLsizei>(indices.size()), points);
    glState_.check();
}

void FBO::Attachment::attachTexture2D(Texture& texture2D, int mipLevel) {
    texture = &texture2D;
    renderbuffer = nullptr;
    kind = GL_TEXTURE_2D;
    level = mipLevel;
    attach();
}

void FBO::Attachment::attach() {
    GLState& glState = fbo_.glState_;
    // With neither object set, this does not detach what GL already holds at the point; it only
    // checks for a pending error.
    if (texture == nullptr && renderbuffer == nullptr) {
        glState.check();
        return;
    }
    if (!isTextureKind(kind) && kind != GL_RENDERBUFFER_EXT)
        throw FBOError("Trying to bind to an unknown target");
    // The kind decides which pointer is used below, so that one must be set.
    ORBIVEX_ASSERT(isTextureKind(kind) ? texture != nullptr : renderbuffer != nullptr);
    // The attach calls act on the bound framebuffer, so the owner is bound first and stays bound
    // afterwards.
    fbo_.bind();
    switch (kind) {
    case GL_TEXTURE_1D:
        glFramebufferTexture1DEXT(GL_FRAMEBUFFER_EXT, point_, GL_TEXTURE_1D, texture->handle(), level);
        break;
    case GL_TEXTURE_2D:
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, point_, GL_TEXTURE_2D, texture->handle(), level);
        break;
    case GL_TEXTURE_3D:
        glFramebufferTexture3DEXT(GL_FRAMEBUFFER_EXT, point_, GL_TEXTURE_3D, texture->handle(), level, layer);
        break;
    default:
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, point_, GL_RENDERBUFFER_EXT, renderbuffer->handle());
        break;
    }
    glState.check();
}
