// A GL renderbuffer: storage a framebuffer can render into but nothing can
// sample, such as the main target's depth buffer. With powerOfTwo its storage
// matches the power-of-two colour texture it is paired with.
#pragma once

#include <GL/glew.h>

class GLState;

class RenderBuffer {
public:
    enum Format {
        RGB = 0x1907, RGBA = 0x1908, DEPTH_COMPONENT = 0x1902,
        DEPTH_COMPONENT16 = 0x81A5, DEPTH_COMPONENT24 = 0x81A6, DEPTH_COMPONENT32 = 0x81A7
    };

    RenderBuffer(Format format, int width, int height, bool powerOfTwo);
    ~RenderBuffer();
    RenderBuffer(const RenderBuffer&) = delete;
    RenderBuffer& operator=(const RenderBuffer&) = delete;

    // Skips the GL call when GLState's bindings hold this one already.
    void bind();

    GLuint handle() const { return handle_; }
    // The size asked for, not the (possibly larger) storage.
    int width() const { return width_; }
    int height() const { return height_; }
    bool powerOfTwo() const { return powerOfTwo_; }

private:
    GLState& glState_;
    GLuint handle_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool powerOfTwo_ = false;
};
