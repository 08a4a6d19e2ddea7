// A GL buffer object with its target and usage hint. The buffer bound last
// (whatever its target) is cached in GLState's bindings, so binding it again
// costs nothing.
#pragma once

#include <GL/glew.h>

class GLState;

class GLBuffer {
public:
    // How often the data changes.
    enum Storage { STATIC, DYNAMIC, STREAM };
    // Who reads the data.
    enum Usage { READ, COPY, DRAW };

    explicit GLBuffer(GLenum bufferTarget);
    virtual ~GLBuffer();
    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    virtual GLenum usageHint(Storage storage, Usage usage) const;
    virtual void bind();
    virtual void unbind();
    // (Re)allocates the storage; data may be null.
    virtual void setData(GLsizeiptr size, Storage storage, Usage usage, const void* data);
    virtual void setSubData(GLintptr offset, GLsizeiptr size, const void* data);

    GLuint handle() const { return handle_; }
    GLenum bufferTarget() const { return bufferTarget_; }

protected:
    GLState& glState_;
    GLuint handle_ = 0;
    GLenum bufferTarget_ = 0;
};
