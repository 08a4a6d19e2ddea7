// Screen rectangles (letter-boxing, split-screen centres) and float boxes
// (object bounds carried into the world, the level's world box).
#include <gtest/gtest.h>

#include <cmath>

#include "math/box2.h"
#include "math/box3.h"

TEST(Box2, CentresTruncateTowardZero)
{
    EXPECT_EQ(box2(-3, 0, 0, 0).centerX(), -1);
    EXPECT_EQ(box2(0, -3, 0, 0).centerY(), -1);
    EXPECT_EQ(box2(0, 0, 3, 5).centerX(), 1);
    EXPECT_EQ(box2(0, 0, 3, 5).centerY(), 2);
    EXPECT_EQ(box2(640, 360, 1280, 720).centerX(), 960);
}

TEST(Box2, FittedToAspectCutsTheExcessHalfFromEachSide)
{
    const struct {
        box2 box;
        double ratio;
        box2 expected;
    } cases[] = {
        {box2(0, 0, 1920, 1080), 4.0 / 3.0, box2(240, 0, 1680, 1080)},  // too wide
        {box2(0, 0, 1280, 1024), 16.0 / 9.0, box2(0, 152, 1280, 872)},  // too tall: 1024 - 720 = 304
        {box2(0, 0, 1600, 1200), 4.0 / 3.0, box2(0, 0, 1600, 1200)},    // already there
        {box2(0, 0, 1280, 720), 16.0 / 9.0, box2(0, 0, 1280, 720)},
        // Excess 5 pixels: each half 2.5 rounds to the even 2.
        {box2(0, 0, 105, 100), 1.0, box2(2, 0, 103, 100)},
        // Excess 7: each half 3.5 rounds to 4.
        {box2(0, 0, 100, 107), 1.0, box2(0, 4, 100, 103)},
        {box2(10, 20, 1930, 1100), 1.25, box2(295, 20, 1645, 1100)},   // offset boxes keep their offset
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.box.fittedToAspect(c.ratio), c.expected) << toString(c.box) << " to " << c.ratio;
    EXPECT_DOUBLE_EQ(box2(0, 0, 1920, 1080).aspectRatio(), 16.0 / 9.0);
}

TEST(Box3, UnitedAndGrown)
{
    const box3 a(vec3(-1, 0, 2), vec3(1, 1, 3));
    const box3 b(vec3(0, -2, 2.5f), vec3(4, 0.5f, 2.6f));
    const box3 u = a.united(b);
    EXPECT_EQ(u.min, vec3(-1, -2, 2));
    EXPECT_EQ(u.max, vec3(4, 1, 3));
    // An unassigned box is the neutral element of the union.
    const box3 fromNothing = box3().united(a);
    EXPECT_EQ(fromNothing.min, a.min);
    EXPECT_EQ(fromNothing.max, a.max);

    const box3 g = a.grown(0.5f);
    EXPECT_EQ(g.min, vec3(-1.5f, -0.5f, 1.5f));
    EXPECT_EQ(g.max, vec3(1.5f, 1.5f, 3.5f));
    // Shrinking past the middle never turns an axis inside out.
    const box3 s = a.grown(-0.75f);
    EXPECT_EQ(s.min, vec3(-0.25f, 0.25f, 2.25f));
    EXPECT_EQ(s.max, vec3(0.25f, 0.75f, 2.75f));
}

TEST(Box3, TransformedBoundsAllEightCorners)
{
    const box3 unit(vec3(-1, -1, -1), vec3(1, 1, 1));
    const box3 placed = unit.transformed(mat4::translation(2, 0, -1) * mat4::scale(3, 1, 0.2f));
    EXPECT_EQ(placed.min, vec3(-1, -1, -1.2f));
    EXPECT_EQ(placed.max, vec3(5, 1, -0.8f));

    // A 45-degree turn about z widens the box to the rotated corners.
    const float c = std::sqrt(0.5f);
    const mat4 turn(c, -c, 0, 0, c, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const box3 turned = unit.transformed(turn);
    EXPECT_NEAR(turned.max.x, std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(turned.min.y, -std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(turned.max.z, 1.0f, 1e-6f);

    // Corners go through the division by w.
    const mat4 halve(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    EXPECT_EQ(unit.transformed(halve).max, vec3(0.5f, 0.5f, 0.5f));
}
