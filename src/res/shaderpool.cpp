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
    for (const char* name : {"font", "pyramid", "surface", "powerup", "bodyball", "border", "final"})
        get(name);
}

ShaderPool::~ShaderPool() = default;

Shader& ShaderPool::get(const std::string& name)
{
    return load(name, name, {});
}

Shader& ShaderPool::variant(const std::string& name, const std::string& define)
{
    return load(name + " #define " + define, name, {define});
}

Shader& ShaderPool::load(const std::string& key, const std::string& name, const std::vector<std::string>& defines)
{
    auto found = shaders_.find(key);
    if (found != shaders_.end())
        return *found->second;
    const LogStep step("load shader " + key);
    const std::string stem = std::string(DIRECTORY) + name;
    auto shader = std::make_unique<Shader>(stem + ".vs", stem + ".fs", defines);
    Shader& loaded = *shader;
    shaders_[key] = std::move(shader);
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
