/*
 * Sends meshes through OpenGL immediate mode, where vertices count only between beginPrimitive and
 * endPrimitive.
 */
#include "scene/immediatemesh.h"

#include "gl/currentstate.h"

void ImmediateMesh::beginPrimitive(GLenum mode)
{
    glBegin(mode);
}

void ImmediateMesh::endPrimitive()
{
    glEnd();
}

void ImmediateMesh::sendVertex(vec3 normal, vec3 position)
{
    // The normal goes first, because a vertex takes the normal that is current when it is sent.
    glNormal3fv(&normal.x);
    oneVertex_[0] = position;
    currentGLState().vertices(oneVertex_);
}
