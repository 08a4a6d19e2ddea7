/*
 * Sets up blending, tests and matrices for flat layers, with loadMatrix() filling whichever GL
 * matrix glMatrixMode chose just before, so those two calls belong together.
 */
#include "gl/overlay.h"

#include <GL/glew.h>

#include "gl/state.h"
#include "math/mat4.h"

void useOverlayState(GLState& gl)
{
    gl.enable({GL_BLEND, GL_ALPHA_TEST});
    gl.disable({GL_DEPTH_TEST, GL_CULL_FACE});
    gl.setBlend(GLState::ADD, GLState::SRC_ALPHA, GLState::ONE_MINUS_SRC_ALPHA, GLState::MAX, GLState::ONE,
                GLState::ONE);
}

void loadScreenSpace(GLState& gl, float aspect)
{
    glMatrixMode(GL_PROJECTION);
    gl.loadMatrix(mat4::scale(1.0f / aspect, 1.0f, 1.0f));
    glMatrixMode(GL_MODELVIEW);
    gl.loadMatrix(mat4::IDENTITY);
}
