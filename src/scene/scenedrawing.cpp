#include "scene/scenedrawing.h"

#include "gl/shaders.h"
#include "res/shaderpool.h"

Shader& makeCurrent(Shader& shader)
{
    shader.use();
    Shader::setCurrent(&shader);
    return shader;
}

void useLinearLightShader(ShaderPool& pool, const std::string& name)
{
    makeCurrent(pool.get(name)).setInt("isRGBLinear", frameInLinearLight() ? 1 : 0);
}

void usePutShader(ShaderPool& pool)
{
    makeCurrent(pool.putShader());
}
