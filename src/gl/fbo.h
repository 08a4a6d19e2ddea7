// A render target: an off-screen framebuffer object with its attachments, or
// the window's own framebuffer. Which framebuffer is bound and whose write
// mask is in effect are cached in GLState's bindings, so flipping between two
// targets each frame costs one bind each way and the mask calls only on a
// change.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <vector>

class GLState;
class RenderBuffer;
class Texture;

class FBO {
public:
    enum Component { RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8, DEPTH = 16 };

    // One attachment point of its FBO. Set either a texture (with kind,
    // level and, for 3D, layer) or a renderbuffer (kind GL_RENDERBUFFER_EXT),
    // then attach().
    class Attachment {
    public:
        Attachment(FBO& fbo, GLenum point) : fbo_(fbo), point_(point) {}
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;

        // Raises FBOError for a kind that names no attachable target.
        void attach();
        // The common case in one call: level `level` of a 2D texture.
        void attachTexture2D(Texture& texture2D, int mipLevel = 0);

        FBO& fbo() const { return fbo_; }
        GLenum point() const { return point_; }

        Texture* texture = nullptr;
        RenderBuffer* renderbuffer = nullptr;
        GLenum kind = 0;
        int level = 0;
        int layer = 0;

    private:
        FBO& fbo_;
        GLenum point_ = 0;
    };

    static constexpr int OFFSCREEN_MASK = RED | GREEN | BLUE | ALPHA;
    static constexpr int SCREEN_MASK = OFFSCREEN_MASK | DEPTH;

    explicit FBO(bool isScreen = false);
    ~FBO();
    FBO(const FBO&) = delete;
    FBO& operator=(const FBO&) = delete;

    // Makes this the GL framebuffer (to attach to or draw into). Textures
    // attached as colour are first taken off their texture units, so nothing
    // samples a texture while it is rendered into.
    void bind();
    // Makes this the render target: bind, apply the write mask if another
    // target was used last, then verify completeness.
    void use();
    // True when complete; raises FBOError naming the status otherwise.
    bool checkStatus();
    // GL's completeness status of this framebuffer (bound first), for a
    // caller that does without it rather than fail.
    GLenum status();
    GLenum drawBufferPoint(int index) const;
    // Acts on the bound framebuffer: bind() or use() this one first.
    void setDrawBuffers(const std::vector<int>& indices);

    int writeMask() const { return writeMask_; }
    void setWriteMask(int mask);

    GLuint handle() const { return handle_; }
    bool isScreen() const { return isScreen_; }
    int colorCount() const { return static_cast<int>(colors_.size()); }
    Attachment& color(int index) { return *colors_.at(index); }
    // Null on the window's framebuffer.
    Attachment* stencil() { return stencil_.get(); }
    Attachment* depth() { return depth_.get(); }

private:
    GLState& glState_;
    GLuint handle_ = 0;
    bool isScreen_ = false;
    int writeMask_ = OFFSCREEN_MASK;
    std::vector<std::unique_ptr<Attachment>> colors_;
    std::unique_ptr<Attachment> stencil_;
    std::unique_ptr<Attachment> depth_;
};
