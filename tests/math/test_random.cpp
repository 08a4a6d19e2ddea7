// The game's generator: the exact sequence (levels and spawns replay from a
// seed) and the random perpendicular used to aim probes and particles.
#include <gtest/gtest.h>

#include <cmath>

#include "math/random.h"

TEST(Random, LinearCongruentialSequence)
{
    Random random(0u);
    EXPECT_EQ(random.next(), 1013904223u);
    EXPECT_EQ(random.next(), 1196435762u);
    // Wraps modulo 2^32.
    Random top(0xFFFFFFFFu);
    EXPECT_EQ(top.next(), static_cast<uint32_t>(0xFFFFFFFFull * 1664525ull + 1013904223ull));
    random.seed(0u);
    EXPECT_EQ(random.next(), 1013904223u);
}

TEST(Random, UniformIsTheNextStateOverTwoToThe32)
{
    Random a(77u), b(77u);
    for (int i = 0; i < 1000; ++i) {
        const double u = a.uniform();
        EXPECT_EQ(u, b.next() / 4294967296.0);
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

TEST(Random, UnseededGeneratorsDiffer)
{
    Random a, b;
    EXPECT_NE(a.next(), b.next());
}

TEST(Random, RandomPerpendicularIsUnitAndPerpendicular)
{
    Random random(2024u);
    const vec3 normals[] = {vec3::UNIT_X, vec3::UNIT_Y, vec3::UNIT_Z, -vec3::UNIT_Y,
                            vec3(0.3f, 0.4f, 0.5f).normalized(), vec3(-0.9f, 0.1f, 0.2f).normalized(),
                            vec3(0.1f, -0.9f, 0.3f).normalized()};
    for (const vec3& n : normals) {
        vec3 sum = vec3::ZERO;
        for (int i = 0; i < 200; ++i) {
            const vec3 p = random.randomPerpendicular(n);
            EXPECT_NEAR(p.length(), 1.0f, 1e-5f) << toString(n);
            EXPECT_NEAR(p.dot(n), 0.0f, 1e-5f) << toString(n);
            sum += p;
        }
        // Spread round the circle, not stuck at one angle: the mean is near 0.
        EXPECT_LT(sum.length() / 200.0f, 0.2f) << toString(n);
    }
}
