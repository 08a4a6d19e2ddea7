// On a real context: a ball drawn within its Placement lands where
// its model matrix puts it, leaves the model-view matrix as it found it, and
// under the mirrored view GL's default front face is the ball's outside.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include "gl/currentstate.h"
#include "math/mat4.h"
#include "scene/gameobject.h"
#include "scene/scenedrawing.h"
#include "scene/spheregeometry.h"
#include "support/glcontext.h"

namespace {

constexpr int SIZE = 256;

class PlacedBall : public GameObject {
public:
    explicit PlacedBall(const mat4& placement) : placement_(placement) {}
    mat4 modelMatrix() const override { return placement_; }
    bool intersectLocal(const ray&, float&, vec3&, vec3&) const override { return false; }
    void updateBounds() override {}

    SphereGeometry mesh{40, 80, 1.0f, true};

private:
    mat4 placement_;
};

// Window depth of a world point under projection * view, as GL computes it
// with the default depth range.
float windowDepth(const mat4& clip, vec3 p)
{
    return 0.5f * clip.transformPoint(p).z + 0.5f;
}

float centreDepth()
{
    GLfloat depth = -1.0f;
    glReadPixels(SIZE / 2, SIZE / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

} // namespace

TEST(SurfaceDrawing, PlacedBallShowsItsOutsideUnderTheMirroredView)
{
    ensureGLContext(SIZE, SIZE);
    GLState& gl = currentGLState();
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    ASSERT_GT(depthBits, 0) << "the test window has no depth buffer";

    const mat4 projection = mat4::perspective(60, 1, 0.5f, 20);
    const mat4 view = mat4::lookAt(vec3(0, 0, 5), vec3::ZERO, vec3(0, 1, 0));
    glViewport(0, 0, SIZE, SIZE);
    gl.setProjection(projection);
    gl.setModelView(view);
    glUseProgram(0);
    glColor4f(1, 1, 1, 1);
    gl.enable({GL_DEPTH_TEST, GL_CULL_FACE});
    glDepthFunc(GL_LEQUAL);

    // A ball of radius 0.5 whose centre sits at z = 1: nearest point z = 1.5,
    // farthest z = 0.5, seen straight on from the eye at z = 5.
    PlacedBall ball(mat4::translation(0, 0, 1) * mat4::scale(0.5f));
    const mat4 clip = projection * view;
    const float nearDepth = windowDepth(clip, vec3(0, 0, 1.5f));
    const float farDepth = windowDepth(clip, vec3(0, 0, 0.5f));
    ASSERT_GT(farDepth - nearDepth, 0.01f);

    const struct {
        GLenum culled;
        float expected;
        const char* what;
    } passes[] = {
        {GL_BACK, nearDepth, "culling back faces leaves the outside near the eye"},
        {GL_FRONT, farDepth, "culling front faces leaves the inside of the far side"},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.what);
        glCullFace(pass.culled);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        {
            const Placement placed(ball.modelMatrix());
            ball.mesh.draw();
        }
        gl.check();
        EXPECT_NEAR(centreDepth(), pass.expected, 2e-3f);

        GLubyte centre[4] = {0, 0, 0, 0}, corner[4] = {9, 9, 9, 9};
        glReadPixels(SIZE / 2, SIZE / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
        EXPECT_EQ(centre[0], 255);
        EXPECT_EQ(corner[0], 0);

        // The placement was pushed and popped: the view is back.
        GLfloat modelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        const mat4 glOrder = view.transposed();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(modelView[i], glOrder.m[i], 1e-6f) << i;
    }
    glCullFace(GL_BACK);
    gl.disable({GL_DEPTH_TEST, GL_CULL_FACE});
}
