// The sparks as smooth GL points, fading over their last second.
#include <GL/glew.h>

#include <algorithm>

#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "scene/particlesystem.h"
#include "scene/scenedrawing.h"

void ParticleSystem::draw(float pointSize, float brightness) const
{
    RenderPass pass;
    pass.translucent().enable({GL_POINT_SMOOTH});
    // Point size and hint are set before glBegin, since OpenGL accepts neither change inside the
    // block.
    glPointSize(pointSize);
    usePutShader(*shaderPool_);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glBegin(GL_POINTS);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        // Alpha stays at brightness until the last second, then falls linearly: with brightness
        // 0.5, a life of 2 gives 0.5 and a life of 0.4 gives 0.2.
        glColor4f(p.colour.x, p.colour.y, p.colour.z, std::min(p.life, 1.0f) * brightness);
        glVertex3f(p.position.x, p.position.y, p.position.z);
    }
    glEnd();
    currentGLState().check();
}
