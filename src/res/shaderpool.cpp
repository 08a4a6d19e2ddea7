/*
 * Compiles GLSL programs on request into one map keyed by name and define, and hands out
 * references to them. The constructor requests the known ones up front, so a failing compile shows
 * at start-up rather than in mid-round. Which blit and put program is handed out depends on a flag
 * shared by the whole process and read at each call.
 */
#include "res/shaderpool.h"

#include <vector>

#include "gl/shaders.h"
#include "core/logstep.h"
namespace {
bool linearFrame = true;
} // namespace

bool frameInLinearLight() { return linearFrame; }

void setFrameInLinearLight(bool linear) { linearFrame = linear; }

ShaderPool::ShaderPool()
{
    // These pointers stay valid while the map grows, since each Shader sits in its own unique_ptr
    // and no entry is erased here.
    blit_ = &get("blit");
    blitsrgb_ = &get("blitsrgb");
    put_ = &get("put");
    putsrgb_ = &get("putsrgb");
    for (const char* name : {"font", "pyramid", "surface", "bodyball", "border", "final"})
        get(name);
    // The worms' eyes and the power-ups: drawn in every round, so compiled
    // with the rest.
    variant("bodyball", "FLAT");
    variant("bodyball", "POWERUP");
}

ShaderPool::~ShaderPool() = default;

Shader& ShaderPool::get(const std::string& name)
{
    return load(name, std::string());
}

Shader& ShaderPool::variant(const std::string& name, const std::string& define)
{
    return load(name, define);
}

Shader& ShaderPool::load(const std::string& name, const std::string& define)
{
    auto found = shaders_.find(std::make_pair(name, define));
    if (found != shaders_.end())
        return *found->second;
    const std::string key = define.empty() ? name : name + " #define " + define;
    const LogStep step("load shader " + key);
    const std::string stem = std::string(DIRECTORY) + name;
    std::vector<std::string> defines;
    if (!define.empty())
        defines.push_back(define);
    auto shader = std::make_unique<Shader>(stem + ".vs", stem + ".fs", defines);
    Shader& loaded = *shader;
    // Stored only once compiled: a constructor that throws leaves no empty entry behind.
    shaders_[std::make_pair(name, define)] = std::move(shader);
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
