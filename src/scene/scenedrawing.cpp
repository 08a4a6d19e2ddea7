/*
 * Picks the pool's shaders for the frame's colour space and brackets an object's placement between
 * a push and a pop of the model-view matrix, so nested Placement objects must end in reverse order
 * of their creation.
 */
#include "scene/scenedrawing.h"

#include "gl/currentstate.h"
#include "gl/shaders.h"
#include "res/shaderpool.h"

void useLinearLightShader(ShaderPool& pool, const std::string& name)
{
    pool.get(name).setInt("isRGBLinear", frameInLinearLight() ? 1 : 0);
}

Shader& useLinearLightVariant(ShaderPool& pool, const std::string& name, const std::string& define)
{
    Shader& shader = pool.variant(name, define);
    shader.setInt("isRGBLinear", frameInLinearLight() ? 1 : 0);
    return shader;
}

void usePutShader(ShaderPool& pool)
{
    pool.putShader().use();
}

Placement::Placement(const mat4& modelMatrix) { currentGLState().pushModelView(modelMatrix); }

Placement::~Placement() { currentGLState().popModelView(); }
