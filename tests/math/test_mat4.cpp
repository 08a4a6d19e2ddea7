// 4x4 matrices: the row-major, column-vector layout every caller relies on,
// the projection and the mirrored view, and the inverse used by every ray
// test.
#include <gtest/gtest.h>

#include <cmath>

#include "math/mat4.h"
#include "math/random.h"

namespace {

void expectNear(const mat4& a, const mat4& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "index " << i << "\n" << toString(a) << "\nvs\n" << toString(b);
}

void expectVecNear(vec3 a, vec3 b)
{
    EXPECT_NEAR((a - b).length(), 0.0f, 1e-5f) << toString(a) << " vs " << toString(b);
}

mat4 rotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return mat4(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

mat4 rotationX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return mat4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}

} // namespace

TEST(Mat4, RowMajorLayoutActingOnColumnVectors)
{
    const mat4 t = mat4::translation(1, 2, 3);
    EXPECT_EQ(t.m[3], 1.0f);
    EXPECT_EQ(t.m[7], 2.0f);
    EXPECT_EQ(t.m[11], 3.0f);
    EXPECT_EQ(t * vec4(0, 0, 0, 1), vec4(1, 2, 3, 1));
    // A * B applies B first: scale, then translate.
    EXPECT_EQ((t * mat4::scale(2)).transformPoint(vec3(1, 1, 1)), vec3(3, 4, 5));
    EXPECT_EQ((mat4::scale(2) * t).transformPoint(vec3(1, 1, 1)), vec3(4, 6, 8));
    EXPECT_EQ(t.transformVector(vec3(1, 0, 0)), vec3(1, 0, 0));
    EXPECT_EQ(t.transposed().m[12], 1.0f);
    EXPECT_EQ(mat4::scale(2, 3, 4), mat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
}

TEST(Mat4, TransformPointDividesByW)
{
    const mat4 projective(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0);
    EXPECT_EQ(projective.transformPoint(vec3(2, 4, 4)), vec3(1, 2, 2));
}

TEST(Mat4, Perspective)
{
    const mat4 p = mat4::perspective(90, 1, 1, 3);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p.m[i], expected[i], 1e-6f) << "index " << i;
    // Near and far planes land on -1 and +1 of normalised depth.
    const mat4 camera = mat4::perspective(60, 1.6f, 0.01f, 100);
    EXPECT_NEAR(camera.transformPoint(vec3(0, 0, -0.01f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(camera.transformPoint(vec3(0, 0, -100)).z, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.m[0] * 1.6f, camera.m[5], 1e-5f);
}

TEST(Mat4, LookAtMirrorsTheXAxis)
{
    expectNear(mat4::lookAt(vec3(0, 0, 5), vec3(0, 0, 0), vec3(0, 1, 0)),
               mat4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1), 1e-6f);

    // Any eye: the target lands straight ahead on -z, up stays up, and the
    // world's right (forward x up) comes out on -x: a mirror.
    const vec3 eye(3, -2, 7), target(0.5f, 1, -1);
    const vec3 forward = (target - eye).normalized();
    const vec3 right = forward.cross(vec3(0.2f, 1, 0.1f)).normalized();
    const vec3 up = right.cross(forward);
    const mat4 view = mat4::lookAt(eye, target, up);
    const vec3 ahead = view.transformPoint(target);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, -(target - eye).length(), 1e-5f);
    expectVecNear(view.transformVector(right), vec3(-1, 0, 0));
    expectVecNear(view.transformVector(up), vec3(0, 1, 0));
    expectVecNear(view.inverse().transformPoint(vec3::ZERO), eye);

    // An up that is not square to the view direction is used as it is: the
    // side row is not normalised again, so the rows shrink by the sine of
    // the angle between them, and the mirror stays.
    const mat4 slanted = mat4::lookAt(vec3(0, 0, 5), vec3::ZERO, vec3(0, 1, 1));
    expectNear(slanted, mat4(-std::sqrt(0.5f), 0, 0, 0, 0, std::sqrt(0.5f), 0, 0, 0, 0, 1, -5, 0, 0, 0, 1), 1e-6f);
}

TEST(Mat4, InverseUndoesTheMatrix)
{
    EXPECT_EQ(mat4::scale(2, 2, 2).inverse(), mat4::scale(0.5f, 0.5f, 0.5f));
    expectNear(mat4::translation(1, -2, 3).inverse(), mat4::translation(-1, 2, -3), 0.0f);

    const mat4 cases[] = {
        mat4::translation(4, -1, 2) * rotationZ(0.7f) * mat4::scale(1, 1, 0.2f),
        mat4::scale(0.8f) * rotationX(-1.2f) * mat4::translation(0, 0.5f, -3),
        mat4::lookAt(vec3(1, 2, 5), vec3(0, 0.5f, 0), vec3(0, 1, 0)),
        mat4::perspective(60, 1.25f, 0.01f, 100),
        mat4(2, 1, 0, 3, 0, 1, 4, 1, 5, 0, 1, 2, 1, 2, 0, 1),
    };
    for (const mat4& m : cases) {
        expectNear(m.inverse() * m, mat4::IDENTITY, 2e-5f);
        expectNear(m * m.inverse(), mat4::IDENTITY, 2e-5f);
    }

    Random random(12345u);
    for (int i = 0; i < 50; ++i) {
        mat4 m;
        for (float& e : m.m)
            e = static_cast<float>(random.uniform() * 4.0 - 2.0);
        for (int d = 0; d < 4; ++d)
            m.at(d, d) += 4.0f; // diagonally dominant: well conditioned
        expectNear(m.inverse() * m, mat4::IDENTITY, 1e-5f);
    }
}

TEST(Mat4, SingularInverseIsNotFinite)
{
    const mat4 flat = mat4::scale(1, 0, 1).inverse();
    bool allFinite = true;
    for (float e : flat.m)
        allFinite = allFinite && std::isfinite(e);
    EXPECT_FALSE(allFinite);
}

TEST(Mat4, TextFormHasOneRowPerLine)
{
    EXPECT_EQ(toString(mat4::translation(1, 2, 3)), "((1, 0, 0, 1)\n (0, 1, 0, 2)\n (0, 0, 1, 3)\n (0, 0, 0, 1))");
}
