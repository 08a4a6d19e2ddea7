// The ellipsoid's shadow decides which body balls a view skips: a ball it
// calls hidden must really lie behind the ellipsoid, or the picture loses it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "math/ellipsoidshadow.h"
#include "math/mat4.h"

namespace {

const vec3 EYE(0.0f, 0.0f, 3.0f);

// True when the segment from `from` to `to` crosses the unit ball (in its
// own coordinates) before reaching `to`.
bool segmentMeetsUnitBall(const vec3& from, const vec3& to, float ballRadius)
{
    const vec3 d = to - from;
    const float a = d.dot(d);
    const float b = 2.0f * from.dot(d);
    const float c = from.dot(from) - ballRadius * ballRadius;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return false;
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    return t > 0.0f && t < 1.0f;
}

} // namespace

TEST(EllipsoidShadow, HidesOnlySpheresWhollyBehindTheBall)
{
    // Unit ball at the origin, eye at distance 3: the touching cone's
    // half-angle is asin(1/3) and its radius 4 / sqrt 8 = 1.414 at z = -1;
    // the touching circle lies in the plane z = 1/3.
    struct Case {
        const char* what;
        vec3 centre;
        float radius;
        bool hidden;
    };
    const Case cases[] = {
        {"straight behind", vec3(0.0f, 0.0f, -2.0f), 0.1f, true},
        {"on the far side, close to it", vec3(0.0f, 0.0f, -1.05f), 0.04f, true},
        {"on the near side", vec3(0.0f, 0.0f, 1.05f), 0.04f, false},
        {"between eye and ball", vec3(0.0f, 0.0f, 2.0f), 0.1f, false},
        {"behind, inside the cone", vec3(1.2f, 0.0f, -1.0f), 0.1f, true},
        {"behind, outside the cone", vec3(1.5f, 0.0f, -1.0f), 0.1f, false},
        {"behind, straddling the cone", vec3(1.35f, 0.0f, -1.0f), 0.1f, false},
        {"just past the rim", vec3(0.99f, 0.0f, 0.35f), 0.04f, false},
        {"around the eye", vec3(0.0f, 0.0f, 3.0f), 0.5f, false},
    };
    const EllipsoidShadow shadow(mat4::IDENTITY, 1.0f, EYE, 0.05f);
    ASSERT_TRUE(shadow.castsShadow());
    for (const Case& c : cases)
        EXPECT_EQ(shadow.hides(c.centre, c.radius), c.hidden) << c.what;
}

TEST(EllipsoidShadow, WorksOnTheStretchedBall)
{
    // Twice as wide in x: the world point (1.5, 0, -0.5) is (0.75, 0, -0.5)
    // in the ball's coordinates, well inside the cone, although it lies
    // outside the cone of the unstretched ball.
    const mat4 worldFromOwn = mat4::scale(2.0f, 1.0f, 1.0f);
    const EllipsoidShadow stretched(worldFromOwn.inverse(), 1.0f, EYE, 0.05f);
    const EllipsoidShadow plain(mat4::IDENTITY, 1.0f, EYE, 0.05f);
    EXPECT_TRUE(stretched.hides(vec3(1.5f, 0.0f, -0.5f), 0.04f));
    EXPECT_FALSE(plain.hides(vec3(1.5f, 0.0f, -0.5f), 0.04f));
    // Moved away: the same offset from the ellipsoid's centre.
    const mat4 moved = mat4::translation(10.0f, 0.0f, 0.0f) * worldFromOwn;
    const EllipsoidShadow movedShadow(moved.inverse(), 1.0f, EYE + vec3(10.0f, 0.0f, 0.0f), 0.05f);
    EXPECT_TRUE(movedShadow.hides(vec3(11.5f, 0.0f, -0.5f), 0.04f));
    // A ball of half size seen from half as far: (0, 0, -1) is 5 from the eye
    // in the ball's coordinates, where a world radius counts double, so 0.95
    // is too wide for the cone (asin(1.9 / 5) > asin(1 / 3)) and 0.2 fits.
    const EllipsoidShadow half(mat4::scale(0.5f).inverse(), 1.0f, EYE * 0.5f, 0.05f);
    EXPECT_FALSE(half.hides(vec3(0.0f, 0.0f, -1.0f), 0.95f));
    EXPECT_TRUE(half.hides(vec3(0.0f, 0.0f, -1.0f), 0.2f));
}

TEST(EllipsoidShadow, AnEyeInsideOrTooCloseHidesNothing)
{
    struct Case {
        const char* what;
        vec3 eye;
    };
    const Case cases[] = {
        {"inside", vec3(0.0f, 0.0f, 0.5f)},
        {"on the surface", vec3(0.0f, 0.0f, 1.0f)},
        {"closer than the clearance", vec3(0.0f, 0.0f, 1.04f)},
    };
    for (const Case& c : cases) {
        const EllipsoidShadow shadow(mat4::IDENTITY, 1.0f, c.eye, 0.05f);
        EXPECT_FALSE(shadow.castsShadow()) << c.what;
        EXPECT_FALSE(shadow.hides(vec3(0.0f, 0.0f, -2.0f), 0.01f)) << c.what;
    }
}

TEST(EllipsoidShadow, EveryPointOfAHiddenSphereIsBehindTheEllipsoid)
{
    // Random spheres around a tilted, stretched, moved ellipsoid: for each
    // one called hidden, rays from the eye to points all over it must meet
    // the ellipsoid first. Enough must be hidden for the check to mean much.
    const float c = std::cos(0.7f);
    const float s = std::sin(0.7f);
    const mat4 turnAboutZ(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const mat4 turnAboutX(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
    const mat4 worldFromOwn =
        mat4::translation(0.5f, -0.2f, 0.3f) * turnAboutX * turnAboutZ * mat4::scale(1.6f, 0.8f, 1.1f);
    const mat4 ownFromWorld = worldFromOwn.inverse();
    const vec3 eye(0.4f, 1.5f, 3.2f);
    const EllipsoidShadow shadow(ownFromWorld, 1.0f, eye, 0.05f);
    ASSERT_TRUE(shadow.castsShadow());
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.01f, 0.3f);
    std::normal_distribution<float> direction(0.0f, 1.0f);
    const vec3 eyeOwn = ownFromWorld.transformPoint(eye);
    int hidden = 0;
    for (int i = 0; i < 3000; ++i) {
        const vec3 centre(coordinate(generator), coordinate(generator), coordinate(generator));
        const float radius = size(generator);
        if (!shadow.hides(centre, radius))
            continue;
        ++hidden;
        for (int k = 0; k < 64; ++k) {
            const vec3 d = vec3(direction(generator), direction(generator), direction(generator)).normalized();
            const vec3 point = ownFromWorld.transformPoint(centre + d * radius);
            ASSERT_TRUE(segmentMeetsUnitBall(eyeOwn, point, 1.0f))
                << "sphere " << i << " at " << centre.x << ", " << centre.y << ", " << centre.z << " r " << radius;
        }
    }
    EXPECT_GT(hidden, 150);
}
