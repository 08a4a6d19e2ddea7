// Every GLSL program of the game, loaded once by name from data/shaders/
// (<name>.vs and <name>.fs) and kept until the end of the run.
#pragma once

#include <map>
#include <memory>
#include <string>

class Shader;

class ShaderPool {
public:
    // Compiles all ten programs; CompileError or LinkError escape.
    ShaderPool();
    ~ShaderPool();
    ShaderPool(const ShaderPool&) = delete;
    ShaderPool& operator=(const ShaderPool&) = delete;

    // The pooled shader of that name, loaded on first request.
    Shader& get(const std::string& name);

    // The textured and the flat-colour program for the frame's colour space:
    // the sRGB-decoding variants when the frame is kept in linear light.
    Shader& blitShader();
    Shader& putShader();

    static constexpr const char* DIRECTORY = "data/shaders/";

private:
    std::map<std::string, std::unique_ptr<Shader>> shaders_;
    Shader* blit_ = nullptr;
    Shader* blitsrgb_ = nullptr;
    Shader* put_ = nullptr;
    Shader* putsrgb_ = nullptr;
};

// The frame is rendered in linear light: HDR for this run and post-processing on.
bool frameInLinearLight();
