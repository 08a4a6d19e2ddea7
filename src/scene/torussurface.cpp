#include "scene/torussurface.h"

#include <GL/glew.h>

#include "gl/currentstate.h"
#include "scene/surfacedrawing.h"

TorusSurface::TorusSurface(SceneManager* sceneManager, const mat4& transform, const torus3& shape)
    : TorusSurface(sceneManager, transform, shape, sceneSurfaceShader(sceneManager))
{
}

TorusSurface::TorusSurface(SceneManager* sceneManager, const mat4& transform, const torus3& shape, Shader* shader)
    : NonMeshSurface(sceneManager, transform, shader), shape_(shape),
      geometry_(shape, TUBE_STEPS, AXIS_STEPS, 1.0f)
{
}

bool TorusSurface::intersectLocal(const ray& /*r*/, float& t, vec3& point, vec3& normal) const
{
    t = vectorop::unset<float>();
    point = vec3();
    normal = vec3();
    return false;
}

void TorusSurface::draw(double /*time*/)
{
    // Seen from any side: this mesh is not wound for the mirrored view.
    currentGLState().disable({GL_CULL_FACE});
    prepareSurfaceDraw(*this);
    geometry_.draw();
}

void TorusSurface::updateBounds()
{
    const float across = shape_.R + shape_.b;
    localBounds = box3(vec3(-across, -across, -shape_.a), vec3(across, across, shape_.a));
}
