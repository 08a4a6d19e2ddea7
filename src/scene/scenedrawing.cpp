#include "scene/scenedrawing.h"

#include "gl/shaders.h"
#include "res/shaderpool.h"

void useLinearLightShader(ShaderPool& pool, const std::string& name)
{
    pool.get(name).setInt("isRGBLinear", frameInLinearLight() ? 1 : 0);
}

void usePutShader(ShaderPool& pool)
{
    pool.putShader().use();
}
