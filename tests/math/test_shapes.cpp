// Rays, the sphere ray test and the torus shape: the analytic pieces under
// every ground probe.
#include <gtest/gtest.h>

#include <cmath>

#include "math/common.h"
#include "math/ray.h"
#include "math/sphere.h"
#include "math/torus3.h"

namespace {

void expectVecNear(vec3 actual, vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << toString(actual) << " vs " << toString(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << toString(actual) << " vs " << toString(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << toString(actual) << " vs " << toString(expected);
}

bool allNaN(vec3 v)
{
    return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

} // namespace

TEST(Ray, TransformedKeepsAUnitDirectionUnderScale)
{
    const ray r(vec3(1, 2, 3), vec3(0.6f, 0, 0.8f));
    const ray squashed = r.transformed(mat4::translation(1, 0, 0) * mat4::scale(5, 0.1f, 2));
    EXPECT_NEAR(squashed.direction.length(), 1.0f, 1e-6f);
    expectVecNear(squashed.direction, vec3(3.0f, 0, 1.6f).normalized(), 1e-6f);
    expectVecNear(squashed.origin, vec3(6, 0.2f, 6), 1e-6f);
    // A non-unit direction in comes out unit too.
    EXPECT_NEAR(ray(vec3::ZERO, vec3(0, 0, 7)).transformed(mat4::IDENTITY).direction.length(), 1.0f, 1e-6f);
}

TEST(Ray, TransformedTakesTheOriginWithoutDividingByW)
{
    const mat4 weighted(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    EXPECT_EQ(ray(vec3(2, 4, 6), vec3::UNIT_X).transformed(weighted).origin, vec3(2, 4, 6));
}

TEST(Sphere, IntersectCases)
{
    const float s = std::sqrt(0.5f);
    const struct {
        const char* name;
        sphere shape;
        ray r;
        bool hit;
        float t;
        vec3 point, normal;
    } cases[] = {
        {"from outside", sphere(vec3::ZERO, 1), ray(vec3(0, 0, 5), vec3(0, 0, -1)), true, 4, vec3(0, 0, 1),
         vec3(0, 0, 1)},
        {"sphere behind the origin", sphere(vec3::ZERO, 1), ray(vec3(0, 0, 5), vec3(0, 0, 1)), false, 0, {}, {}},
        {"line beside the sphere", sphere(vec3::ZERO, 1), ray(vec3(0, 1.01f, 5), vec3(0, 0, -1)), false, 0, {}, {}},
        {"from the centre", sphere(vec3::ZERO, 1), ray(vec3::ZERO, vec3(s, 0, -s)), true, 1, vec3(s, 0, -s),
         vec3(s, 0, -s)},
        {"on the sphere, outward", sphere(vec3::ZERO, 1), ray(vec3(0, 1, 0), vec3(0, 1, 0)), true, 0, vec3(0, 1, 0),
         vec3(0, 1, 0)},
        {"on the sphere, inward", sphere(vec3::ZERO, 1), ray(vec3(0, 1, 0), vec3(0, -1, 0)), true, 2,
         vec3(0, -1, 0), vec3(0, -1, 0)},
        {"grazing", sphere(vec3::ZERO, 1), ray(vec3(1, 0, 5), vec3(0, 0, -1)), true, 5, vec3(1, 0, 0),
         vec3(1, 0, 0)},
        {"moved and larger", sphere(vec3(10, 0, 0), 2), ray(vec3(0, 0, 0), vec3(1, 0, 0)), true, 8, vec3(8, 0, 0),
         vec3(-1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float t = 123.0f;
        vec3 point(1, 2, 3), normal(4, 5, 6);
        EXPECT_EQ(c.shape.intersect(c.r, t, point, normal), c.hit);
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-5f);
            expectVecNear(point, c.point, 1e-5f);
            expectVecNear(normal, c.normal, 1e-5f);
        } else {
            EXPECT_TRUE(std::isnan(t));
            EXPECT_TRUE(allNaN(point));
            EXPECT_TRUE(allNaN(normal));
        }
    }
}

TEST(Torus3, PointsLieOnTheTubeAndNormalsAreAcrossIt)
{
    const torus3 torus(2.0f, 0.3f, 0.5f);
    for (float u = 0.0f; u < 6.3f; u += 0.7f)
        for (float v = 0.0f; v < 6.3f; v += 0.9f) {
            const vec3 p = torus.point(u, v);
            // Implicit form: ((rho - R) / b)^2 + (z / a)^2 = 1.
            const float rho = std::sqrt(p.x * p.x + p.y * p.y);
            const float implicit = std::pow((rho - 2.0f) / 0.5f, 2.0f) + std::pow(p.z / 0.3f, 2.0f);
            EXPECT_NEAR(implicit, 1.0f, 1e-4f) << u << ", " << v;
            const float h = 1e-3f;
            const vec3 alongTube = torus.point(u + h, v) - torus.point(u - h, v);
            const vec3 alongAxis = torus.point(u, v + h) - torus.point(u, v - h);
            const vec3 n = torus.normal(u, v);
            EXPECT_NEAR(n.normalized().dot(alongTube.normalized()), 0.0f, 1e-3f);
            EXPECT_NEAR(n.normalized().dot(alongAxis.normalized()), 0.0f, 1e-3f);
            // Outward: away from the tube's centre line.
            const vec3 tubeCentre(std::cos(v) * 2.0f, std::sin(v) * 2.0f, 0.0f);
            EXPECT_GT(n.dot(p - tubeCentre), 0.0f);
        }
    // Not normalised: at u = 0 its length is 1/b.
    EXPECT_NEAR(torus.normal(0, 0).length(), 2.0f, 1e-6f);
}
