/*
 * Allocates a GL renderbuffer's storage and releases it again, using the renderbuffer entry in
 * GLState's bindings to leave out repeated binds.
 */
#include "gl/renderbuffer.h"

#include "gl/currentstate.h"
#include "gl/glstate.h"
#include "gl/texture.h"

RenderBuffer::RenderBuffer(Format format, int width, int height, bool powerOfTwo)
    : glState_(currentGLState()), width_(width), height_(height), powerOfTwo_(powerOfTwo) {
    glGenRenderbuffersEXT(1, &handle_);
    glState_.check();
    // glRenderbufferStorageEXT acts on the bound renderbuffer, so this one is bound first.
    bind();
    const int storageWidth = powerOfTwo ? Texture::nextPowerOfTwo(width) : width;
    const int storageHeight = powerOfTwo ? Texture::nextPowerOfTwo(height) : height;
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, format, storageWidth, storageHeight);
    glState_.check();
}

RenderBuffer::~RenderBuffer() {
    // Deleting a bound renderbuffer makes GL bind zero, so the entry has to go as well.
    if (glState_.bindings().renderbuffer == this)
        glState_.bindings().renderbuffer = nullptr;
    glDeleteRenderbuffersEXT(1, &handle_);
    glState_.checkOnRelease();
}

void RenderBuffer::bind() {
    if (glState_.bindings().renderbuffer == this)
        return;
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, handle_);
    glState_.bindings().renderbuffer = this;
    glState_.check();
}
