/*
 * Draws the particles in use as blended points in a single immediate-mode block. The pass, shader
 * and hint are set up before glBegin, because OpenGL accepts no such changes inside the block.
 */
#include "scene/particledrawing.h"

#include <GL/glew.h>

#include <algorithm>

#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "scene/particlesystem.h"
#include "scene/scenedrawing.h"

void drawParticles(const ParticleSystem& particles, ShaderPool& pool, float pointSize, float brightness)
{
    RenderPass pass;
    pass.translucent().enable({GL_POINT_SMOOTH}).pointSize(pointSize);
    usePutShader(pool);
    currentGLState().hint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glBegin(GL_POINTS);
    for (int i = 0; i < particles.count(); ++i) {
        const Particle& p = particles.particle(i);
        // The colour precedes the position, since glVertex takes the current colour. Capping life
        // at 1 keeps alpha constant until the last second.
        glColor4f(p.colour.x, p.colour.y, p.colour.z, std::min(p.life, 1.0f) * brightness);
        glVertex3f(p.position.x, p.position.y, p.position.z);
    }
    glEnd();
    currentGLState().check();
}
