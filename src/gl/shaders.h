// GLSL programs: a Subshader is one compiled stage, a Shader a linked program
// built from a vertex and a fragment source file. The program draws with the
// fixed-function inputs and matrices; shaders read those built-ins and get
// everything else through uniforms set by name. The program in use is cached
// in GLState's bindings, so use() skips a redundant glUseProgram.
#pragma once

#include <GL/glew.h>

#include "gl/error.h"
#include "math/mat4.h"

#include <memory>
#include <string>
#include <vector>

class GLState;
class Texture;

class ShaderError : public OpenGLError {
public:
    explicit ShaderError(const std::string& message) : OpenGLError(message) {}
};

// A stage that does not compile; the message carries the file and the
// compiler's log.
class CompileError : public ShaderError {
public:
    CompileError(const std::string& fileName, const std::string& log);
};

// A program that does not link; the message names both source files.
class LinkError : public ShaderError {
public:
    LinkError(const std::string& vertexFile, const std::string& fragmentFile);
};

// A uniform the program does not have, or one the compiler dropped because
// the shader never reads it.
class NotFoundUniformError : public ShaderError {
public:
    explicit NotFoundUniformError(const std::string& name);
};

class Subshader {
public:
    // stage: GL_VERTEX_SHADER or GL_FRAGMENT_SHADER.
    explicit Subshader(GLenum stage);
    ~Subshader();
    Subshader(const Subshader&) = delete;
    Subshader& operator=(const Subshader&) = delete;

    // Each line gets its "\n" back (readTextFile removes them).
    void setSource(const std::vector<std::string>& lines);
    bool compile();
    std::string infoLog();

    GLuint handle() const { return handle_; }

private:
    GLState& glState_;
    GLuint handle_ = 0;
};

class Shader {
public:
    // Compiles and links; raises CompileError or LinkError. Each of defines
    // ("NAME" or "NAME value") becomes a #define line of both stages, after
    // their #version and #extension lines.
    Shader(const std::string& vertexFile, const std::string& fragmentFile,
           const std::vector<std::string>& defines = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void use();
    // Raises NotFoundUniformError for -1. Looked up at every call: the
    // program sets few uniforms per frame.
    int uniformLocation(const std::string& name);

    // Each setter uses the program and sets the uniform by name.
    void setInt(const std::string& name, int value);
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setVec2(const std::string& name, float x, float y);
    void setVec4(const std::string& name, float x, float y, float z, float w);
    // The row-major matrix goes to GL as it lies in memory (transpose false),
    // so GLSL sees its transpose: shaders multiply it from the left side.
    void setMat4(const std::string& name, const mat4& value);
    // Binds the texture to a unit of its choosing and points the sampler at it.
    void setSampler(const std::string& name, Texture& texture);

    GLuint program() const { return program_; }

private:
    void build(const std::string& vertexFile, const std::string& fragmentFile,
               const std::vector<std::string>& defines);
    void compileStage(Subshader& stage, const std::string& fileName, const std::vector<std::string>& defines);
    std::string programInfoLog();

    GLState& glState_;
    GLuint program_ = 0;
    std::unique_ptr<Subshader> vertex_;
    std::unique_ptr<Subshader> fragment_;
};
