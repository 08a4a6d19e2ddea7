/*
 * Compiles a vertex and a fragment source file, links them into a GL program and sets its
 * uniforms. The Shader constructor reads each file, inserts the defines, hands the lines to a
 * Subshader and links the two; a failed compile or link ends in an exception, with the GL objects
 * released. After that the setters make the program current through use(), look the uniform up by
 * name and send the value. GLState's bindings remember the current program, so a repeated use()
 * makes no GL call.
 */
#include "gl/shaders.h"

#include "gl/currentstate.h"
#include "gl/glstate.h"
#include "gl/texture.h"
#include "core/assert.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/textfile.h"

namespace {

void logInfo(const std::string& message)
{
    FileLogger::instance().log(Logger::INFO, message);
}

} // namespace

CompileError::CompileError(const std::string& fileName, const std::string& log)
    : ShaderError(strFormat("CompileError : Cannot compile %s\nLOG :\n%s", fileName.c_str(), log.c_str()))
{
}

LinkError::LinkError(const std::string& vertexFile, const std::string& fragmentFile)
    : ShaderError(strFormat("LinkError : Cannot link shader (%s + %s)", vertexFile.c_str(), fragmentFile.c_str()))
{
}

NotFoundUniformError::NotFoundUniformError(const std::string& name)
    : ShaderError(strFormat("Not found uniform \"%s\"", name.c_str()))
{
}

Subshader::Subshader(GLenum stage) : glState_(currentGLState())
{
    handle_ = glCreateShader(stage);
    glState_.check();
}

Subshader::~Subshader()
{
    // GL only marks a shader for deletion while it is attached to a program. In Shader the program
    // is deleted first, since members are destroyed after the destructor body.
    glDeleteShader(handle_);
    glState_.checkOnRelease();
}

void Subshader::setSource(const std::vector<std::string>& lines)
{
    std::vector<std::string> terminated;
    terminated.reserve(lines.size());
    for (const std::string& line : lines)
        terminated.push_back(line + "\n");
    // These point into the strings of terminated, which must not change until glShaderSource has
    // copied the text.
    std::vector<const GLchar*> strings;
    std::vector<GLint> lengths;
    for (const std::string& line : terminated) {
        strings.push_back(line.c_str());
        lengths.push_back(static_cast<GLint>(line.size()));
    }
    glShaderSource(handle_, static_cast<GLsizei>(strings.size()), strings.data(), lengths.data());
    glState_.check();
}

bool Subshader::compile()
{
    glCompileShader(handle_);
    // Reading the error also clears it, so a failed compile comes back as false instead of making
    // a later check() throw.
    if (glGetError() != GL_NO_ERROR)
        return false;
    GLint status = 0;
    glGetShaderiv(handle_, GL_COMPILE_STATUS, &status);
    return status == 1;
}

std::string Subshader::infoLog()
{
    GLint length = 0;
    glGetShaderiv(handle_, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating null, and is 0 when there is no log.
    if (length <= 0) {
        glState_.check();
        return std::string();
    }
    std::vector<GLchar> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(handle_, length, nullptr, buffer.data());
    glState_.check();
    return std::string(buffer.data());
}

Shader::Shader(const std::string& vertexFile, const std::string& fragmentFile,
               const std::vector<std::string>& defines)
    : glState_(currentGLState())
{
    program_ = glCreateProgram();
    glState_.check();
    try {
        build(vertexFile, fragmentFile, defines);
    } catch (...) {
        // The destructor will not run: give the program name back here.
        glDeleteProgram(program_);
        // vertex_ and fragment_ release their own shaders as the exception leaves the constructor.
        throw;
    }
}

Shader::~Shader()
{
    if (glState_.bindings().program == this)
        glState_.bindings().program = nullptr;
    glDeleteProgram(program_);
    glState_.checkOnRelease();
    FileLogger::instance().log(Logger::CRAP, "<Shader.~this()");
}

void Shader::build(const std::string& vertexFile, const std::string& fragmentFile,
                   const std::vector<std::string>& defines)
{
    logInfo(strFormat("> compiling shader %s + %s", vertexFile.c_str(), fragmentFile.c_str()));

    vertex_ = std::make_unique<Subshader>(GL_VERTEX_SHADER);
    compileStage(*vertex_, vertexFile, defines);
    fragment_ = std::make_unique<Subshader>(GL_FRAGMENT_SHADER);
    compileStage(*fragment_, fragmentFile, defines);

    glAttachShader(program_, vertex_->handle());
    glState_.check();
    glAttachShader(program_, fragment_->handle());
    glState_.check();
    glLinkProgram(program_);

    GLint status = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status != 1) {
        // Logged before the throw because LinkError carries only the two file names.
        logInfo(programInfoLog());
        throw LinkError(vertexFile, fragmentFile);
    }
    logInfo(programInfoLog());
    logInfo(strFormat("< compiling shader %s + %s", vertexFile.c_str(), fragmentFile.c_str()));
}

void Shader::compileStage(Subshader& stage, const std::string& fileName, const std::vector<std::string>& defines)
{
    std::vector<std::string> lines = readTextFile(fileName);
    // GL refuses an empty source list with a bare "invalid value": say which
    // file was missing, unreadable or empty instead.
    if (lines.empty())
        throw CompileError(fileName, "no source: the file is missing, unreadable or empty");
    // GLSL wants #version first and #extension before any other code.
    auto afterDirectives = lines.begin();
    // rfind() with position 0 tests for a prefix. The scan ends at the first other line, even a
    // blank one or a comment, so directives further down are not skipped.
    while (afterDirectives != lines.end() &&
           (afterDirectives->rfind("#version", 0) == 0 || afterDirectives->rfind("#extension", 0) == 0))
        ++afterDirectives;
    if (!defines.empty()) {
        std::vector<std::string> inserted;
        for (const std::string& define : defines)
            inserted.push_back("#define " + define);
        // The compiler's messages keep the file's own line numbers (GLSL
        // 1.20 numbers the line after "#line n" as n + 1).
        inserted.push_back("#line " + std::to_string(afterDirectives - lines.begin()));
        lines.insert(afterDirectives, inserted.begin(), inserted.end());
    }
    stage.setSource(lines);
    if (!stage.compile())
        throw CompileError(fileName, stage.infoLog());
    logInfo(stage.infoLog());
}

std::string Shader::programInfoLog()
{
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::string text;
    if (length > 0) {
        std::vector<GLchar> buffer(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program_, length, nullptr, buffer.data());
        text = buffer.data();
    }
    glState_.check();
    return text;
}

void Shader::use()
{
    if (glState_.bindings().program == this)
        return;
    glUseProgram(program_);
    glState_.bindings().program = this;
    glState_.check();
}

int Shader::uniformLocation(const std::string& name)
{
    const GLint location = glGetUniformLocation(program_, name.c_str());
    glState_.check();
    // GL also gives -1 for a uniform that is declared but not used by the linked program, so
    // setting one of those throws too.
    if (location == -1)
        throw NotFoundUniformError(name);
    return location;
}

void Shader::setInt(const std::string& name, int value)
{
    // glUniform calls act on the program in use, so use() comes first here and in the other
    // setters.
    use();
    glUniform1i(uniformLocation(name), value);
    glState_.check();
}

void Shader::setBool(const std::string& name, bool value)
{
    setInt(name, value ? 1 : 0);
}

void Shader::setFloat(const std::string& name, float value)
{
    use();
    glUniform1f(uniformLocation(name), value);
    glState_.check();
}

void Shader::setVec2(const std::string& name, float x, float y)
{
    use();
    glUniform2f(uniformLocation(name), x, y);
    glState_.check();
}

void Shader::setVec4(const std::string& name, float x, float y, float z, float w)
{
    use();
    glUniform4f(uniformLocation(name), x, y, z, w);
    glState_.check();
}

void Shader::setMat4(const std::string& name, const mat4& value)
{
    use();
    glUniformMatrix4fv(uniformLocation(name), 1, GL_FALSE, value.m);
    glState_.check();
}

void Shader::setSampler(const std::string& name, Texture& texture)
{
    use();
    // Looked up before the texture is bound, so an unknown name throws without touching the units.
    // The sampler receives the unit's number, not the texture's handle.
    const int location = uniformLocation(name);
    const int unit = glState_.textureUnits().bind(texture);
    glState_.check();
    glUniform1i(location, unit);
    glState_.check();
}
