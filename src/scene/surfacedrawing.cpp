#include "scene/surfacedrawing.h"

#include <GL/glew.h>

#include "gl/shaders.h"
#include "core/assert.h"
#include "res/shaderpool.h"
#include "scene/scenemanager.h"
#include "scene/surface.h"

Shader* sceneSurfaceShader(SceneManager* sceneManager)
{
    ShaderPool* pool = sceneManager != nullptr ? sceneManager->shaderPool() : nullptr;
    return pool != nullptr ? &pool->get("surface") : nullptr;
}

void prepareSurfaceDraw(NonMeshSurface& surface)
{
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glColor4fv(white);
    Shader* shader = surface.shaderOrNull();
    // A surface built without a shader belongs to a scene that is never drawn.
    ORBIVEX_ASSERT(shader != nullptr);
    shader->use();
}
