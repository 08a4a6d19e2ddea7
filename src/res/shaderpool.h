// Every GLSL program of the game, loaded once by name from data/shaders/
// (<name>.vs and <name>.fs) and kept until the end of the run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

class Shader;

class ShaderPool {
public:
    // Compiles every program the game draws with; CompileError or LinkError
    // escape.
    ShaderPool();
    ~ShaderPool();
    ShaderPool(const ShaderPool&) = delete;
    ShaderPool& operator=(const ShaderPool&) = delete;

    // The pooled shader of that name, loaded on first request.
    Shader& get(const std::string& name);
    // The same sources compiled with one more #define (see Shader), pooled
    // apart from the plain program.
    Shader& variant(const std::string& name, const std::string& define);

    // The textured and the flat-colour program for the frame's colour space:
    // the sRGB-decoding variants when the frame is kept in linear light.
    Shader& blitShader();
    Shader& putShader();

    static constexpr const char* DIRECTORY = "data/shaders/";

private:
    // Pooled by name and define (empty for the plain program); compiled
    // from <name>.vs and <name>.fs on first request. Finding a pooled one
    // allocates nothing for names as short as the game's: programs are
    // asked for every frame.
    Shader& load(const std::string& name, const std::string& define);

    std::map<std::pair<std::string, std::string>, std::unique_ptr<Shader>> shaders_;
    Shader* blit_ = nullptr;
    Shader* blitsrgb_ = nullptr;
    Shader* put_ = nullptr;
    Shader* putsrgb_ = nullptr;
};

// The frame is rendered in linear light: HDR for this run and post-processing
// on. The Game says which before each frame it draws (true until it does);
// the drawing code asks.
bool frameInLinearLight();
void setFrameInLinearLight(bool linear);
