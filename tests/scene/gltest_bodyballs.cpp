// On a real context: body balls drawn as squares that the "bodyball"
// program turns into spheres must show the ball a mesh would (round, the
// projected size of the true sphere, nothing outside it) and give each pixel
// the depth of the sphere's near side along that pixel's ray, so that
// surfaces and other balls cut it where they cut a solid ball.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gl/currentstate.h"
#include "gl/shaders.h"
#include "math/ellipsoidshadow.h"
#include "math/mat4.h"
#include "res/shaderpool.h"
#include "scene/bodybatch.h"
#include "support/glcontext.h"

namespace {

constexpr int SIZE = 256;
constexpr float FOV = 60.0f;
const vec3 EYE(0.0f, 0.0f, 5.0f);

struct Picture {
    std::vector<float> depth = std::vector<float>(SIZE * SIZE);
    std::vector<unsigned char> rgba = std::vector<unsigned char>(SIZE * SIZE * 4);
    float depthAt(int x, int y) const { return depth[static_cast<size_t>(y * SIZE + x)]; }
    bool lit(int x, int y) const { return rgba[static_cast<size_t>(y * SIZE + x) * 4] > 0; }
};

// One ball of that radius and centre, white, over black with the depth
// buffer cleared to 1, seen from EYE towards the origin, past the shadows.
Picture drawBall(ShaderPool& pool, float radius, vec3 centre, const std::vector<EllipsoidShadow>& shadows = {})
{
    GLState& gl = currentGLState();
    const mat4 projection = mat4::perspective(FOV, 1.0f, 0.5f, 20.0f);
    glViewport(0, 0, SIZE, SIZE);
    // Through the record, which the batch reads them from.
    gl.setProjection(projection);
    gl.setModelView(mat4::lookAt(EYE, vec3::ZERO, vec3(0, 1, 0)));
    gl.enable({GL_DEPTH_TEST, GL_CULL_FACE});
    gl.disable({GL_BLEND, GL_ALPHA_TEST});
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Shader& shader = pool.get("bodyball");
    shader.setInt("isRGBLinear", 0);
    glColor4f(1, 1, 1, 1);
    BodyBatch batch;
    EXPECT_FALSE(batch.begin(radius, centre, centre, 1));
    batch.add(centre);
    batch.draw(shadows);
    gl.check();

    Picture picture;
    glReadPixels(0, 0, SIZE, SIZE, GL_DEPTH_COMPONENT, GL_FLOAT, picture.depth.data());
    glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

// The window depth GL gives the near side of the sphere along the ray
// through the middle of pixel (x, y), or NaN when the ray misses it. The
// ball sits on the line of sight, where the game's mirrored view and a plain
// one agree; the rays are worked out in eye space.
float sphereDepth(int x, int y, float radius, float distance)
{
    const float t = std::tan(FOV * static_cast<float>(scalar::PI) / 360.0f);
    const vec3 ray = vec3(((x + 0.5f) / SIZE * 2 - 1) * t, ((y + 0.5f) / SIZE * 2 - 1) * t, -1.0f).normalized();
    const vec3 centre(0.0f, 0.0f, -distance);
    const float along = ray.dot(centre);
    const float discriminant = along * along - centre.dot(centre) + radius * radius;
    if (discriminant < 0.0f)
        return NAN;
    const vec3 hit = ray * (along - std::sqrt(discriminant));
    const vec3 ndc = mat4::perspective(FOV, 1.0f, 0.5f, 20.0f).transformPoint(hit);
    return 0.5f * ndc.z + 0.5f;
}

class BodyBalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGLContext(SIZE, SIZE);
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        ASSERT_GT(depthBits, 0) << "the test window has no depth buffer";
        pool = std::make_unique<ShaderPool>();
    }
    std::unique_ptr<ShaderPool> pool;
};

} // namespace

TEST_F(BodyBalls, ShowTheTrueSphereWithItsDepthOnEveryPixel)
{
    // A big ball close to the eye (radius 1, 2.5 in front of it), where the
    // outline lies well outside the ball's own radius round its centre.
    const float radius = 1.0f;
    const Picture picture = drawBall(*pool, radius, vec3(0.0f, 0.0f, 2.5f));
    int lit = 0;
    int wrongCoverage = 0;
    float worstDepth = 0.0f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float expected = sphereDepth(x, y, radius, 2.5f);
            const bool onBall = !std::isnan(expected);
            lit += picture.lit(x, y) ? 1 : 0;
            if (picture.lit(x, y) != onBall) {
                ++wrongCoverage;
                continue;
            }
            if (onBall)
                worstDepth = std::max(worstDepth, std::fabs(picture.depthAt(x, y) - expected));
            else
                EXPECT_EQ(picture.depthAt(x, y), 1.0f) << x << ", " << y;
        }
    // The outline is the true circle, about 97 pixels in radius: a pixel whose
    // middle lies within a hair of it may fall either way.
    EXPECT_GT(lit, 28000);
    EXPECT_LE(wrongCoverage, 8);
    EXPECT_LT(worstDepth, 1e-5f);
}

TEST_F(BodyBalls, AreRoundAnywhereInTheView)
{
    // Off to a corner the square must still hold the whole outline: the
    // ball's pixels are as many as in the middle, within the outline's
    // rounding and the stretch of an off-axis projection.
    const Picture middle = drawBall(*pool, 0.3f, vec3(0.0f, 0.0f, 1.0f));
    const Picture corner = drawBall(*pool, 0.3f, vec3(1.6f, 1.6f, 1.0f));
    auto count = [](const Picture& p) {
        int lit = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                lit += p.lit(x, y) ? 1 : 0;
        return lit;
    };
    const int inMiddle = count(middle);
    const int inCorner = count(corner);
    ASSERT_GT(inMiddle, 500);
    // Off axis a sphere projects to an ellipse a little larger than the circle.
    EXPECT_GE(inCorner, inMiddle);
    EXPECT_LT(inCorner, inMiddle * 1.3);
}

TEST_F(BodyBalls, ABallInASurfacesShadowIsSkipped)
{
    // A ball wholly behind the unit sphere, as seen from the eye, is not
    // drawn at all; without the sphere's shadow it shows.
    const vec3 behind(0.0f, 0.0f, -2.0f);
    const std::vector<EllipsoidShadow> shadows = {EllipsoidShadow(mat4::IDENTITY, 1.0f, EYE, 0.01f)};
    EXPECT_FALSE(drawBall(*pool, 0.2f, behind, shadows).lit(SIZE / 2, SIZE / 2)) << "the hidden ball was drawn";
    EXPECT_TRUE(drawBall(*pool, 0.2f, behind).lit(SIZE / 2, SIZE / 2));
}
