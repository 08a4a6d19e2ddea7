#include "res/shaderpool.h"

#include "gl/shaders.h"
#include "misc/logstep.h"
#include "res/settings.h"

bool frameInLinearLight()
{
    return settings::hdrAtStart && settings::usePostProcessing;
}

ShaderPool::ShaderPool()
{
    blit_ = &get("blit");
    blitsrgb_ = &get("blitsrgb");
    put_ = &get("put");
    putsrgb_ = &get("putsrgb");
    for (const char* name : {"font", "pyramid", "surface", "powerup", "ball", "border", "final"})
        get(name);
}

ShaderPool::~ShaderPool() = default;

Shader& ShaderPool::get(const std::string& name)
{
    auto found = shaders_.find(name);
    if (found != shaders_.end())
        return *found->second;
    const LogStep step("load shader " + name);
    const std::string stem = std::string(DIRECTORY) + name;
    auto shader = std::make_unique<Shader>(stem + ".vs", stem + ".fs");
    Shader& loaded = *shader;
    shaders_[name] = std::move(shader);
    return loaded;
}

Shader& ShaderPool::blitShader()
{
    return frameInLinearLight() ? *blitsrgb_ : *blit_;
}

Shader& ShaderPool::putShader()
{
    return frameInLinearLight() ? *putsrgb_ : *put_;
}
