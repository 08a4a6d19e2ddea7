/*
 * Creates, fills and deletes a GL buffer object, and saves redundant binds by comparing itself
 * with the buffer pointer kept in the shared GL state. Uploads bind first, because GL writes to
 * whichever buffer is bound at the target.
 */
#include "gl/buffer.h"

#include "gl/currentstate.h"
#include "gl/glstate.h"
#include "core/logger.h"

GLBuffer::GLBuffer(GLenum bufferTarget) : glState_(currentGLState()), bufferTarget_(bufferTarget) {
    glGenBuffers(1, &handle_);
    glState_.check();
}

GLBuffer::~GLBuffer() {
    FileLogger::instance().log(Logger::INFO, ">GLBuffer.~this");
    // GL unbinds a deleted buffer; the cache must not outlive it either, or a
    // later buffer at the same address would be taken for bound.
    if (glState_.bindings().buffer == this)
        glState_.bindings().buffer = nullptr;
    glDeleteBuffers(1, &handle_);
    // Logs an error instead of throwing, since a destructor must not let an exception out.
    glState_.checkOnRelease();
    FileLogger::instance().log(Logger::INFO, "<GLBuffer.~this");
}

GLenum GLBuffer::usageHint(Storage storage, Usage usage) const {
    static const GLenum hints[3][3] = {
        {GL_STATIC_READ, GL_STATIC_COPY, GL_STATIC_DRAW},
        {GL_DYNAMIC_READ, GL_DYNAMIC_COPY, GL_DYNAMIC_DRAW},
        {GL_STREAM_READ, GL_STREAM_COPY, GL_STREAM_DRAW},
    };
    // The enums index the table directly, storage as the row and usage as the column: DYNAMIC with
    // DRAW reads hints[1][2], GL_DYNAMIC_DRAW.
    ORBIVEX_ASSERT(storage >= STATIC && storage <= STREAM && usage >= READ && usage <= DRAW);
    return hints[storage][usage];
}

void GLBuffer::bind() {
    if (glState_.bindings().buffer == this)
        return;
    glBindBuffer(bufferTarget_, handle_);
    // check() throws, so a failed bind is not cached as done.
    glState_.check();
    glState_.bindings().buffer = this;
}

void GLBuffer::unbind() {
    if (glState_.bindings().buffer != this)
        return;
    glBindBuffer(bufferTarget_, 0);
    glState_.bindings().buffer = nullptr;
}

void GLBuffer::setData(GLsizeiptr size, Storage storage, Usage usage, const void* data) {
    bind();
    glBufferData(bufferTarget_, size, data, usageHint(storage, usage));
}

void GLBuffer::setSubData(GLintptr offset, GLsizeiptr size, const void* data) {
    bind();
    glBufferSubData(bufferTarget_, offset, size, data);
}
