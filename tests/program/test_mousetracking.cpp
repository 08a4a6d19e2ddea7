// The menu pointer: window pixels to viewport units, and the bounded,
// decaying velocity that drives the pointer's pupil.
#include <gtest/gtest.h>

#include "program/mousetracking.h"

namespace {

TEST(MouseTracking, WindowPixelsMapToViewportUnits)
{
    struct Case {
        float x, y;
        int windowW, windowH, viewW, viewH;
        float ex, ey;
    };
    const Case cases[] = {
        {640, 400, 1280, 800, 1280, 800, 0.0f, 0.0f},     // centre
        {0, 0, 1280, 800, 1280, 800, -1.0f, 1.0f},        // top left, y up
        {1280, 800, 1280, 800, 1280, 800, 1.0f, -1.0f},   // bottom right
        {320, 0, 2560, 1080, 1920, 1080, -1.0f, 1.0f},    // left edge of a pillar-boxed viewport
        {0, 540, 2560, 1080, 1920, 1080, -4.0f / 3.0f, 0.0f}, // in the black bar: beyond -1
    };
    for (const Case& c : cases) {
        const vec2 p = mousetracking::viewportPosition(c.x, c.y, c.windowW, c.windowH, c.viewW, c.viewH);
        EXPECT_NEAR(p.x, c.ex, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.ey, 1e-6f) << c.x << "," << c.y;
    }
}

TEST(MouseTracking, SmallMotionAddsScaledDelta)
{
    // 10 px right and 20 px down on a 1000 x 800 viewport with aspect 1.
    const vec2 v = mousetracking::addMotion(vec2(0.0f, 0.0f), 10.0f, 20.0f, 1000, 800, 1.0f);
    EXPECT_NEAR(v.x, 0.0003f, 1e-7f);
    EXPECT_NEAR(v.y, -0.00075f, 1e-7f);
}

TEST(MouseTracking, VelocityIsClampedToMaximumSpeedKeepingDirection)
{
    const vec2 v = mousetracking::addMotion(vec2(0.0f, 0.0f), 300.0f, -400.0f, 1000, 1000, 1.0f);
    EXPECT_NEAR(v.length(), mousetracking::MAX_SPEED, 1e-6f);
    EXPECT_NEAR(v.x / v.y, 0.75f, 1e-5f); // dx : -dy = 3 : 4 (y turns up)
    EXPECT_GT(v.x, 0.0f);
    EXPECT_GT(v.y, 0.0f);

    // Many moves one way never add up beyond the bound.
    vec2 w(0.0f, 0.0f);
    for (int i = 0; i < 100; ++i)
        w = mousetracking::addMotion(w, 5.0f, 0.0f, 1000, 1000, 1.0f);
    EXPECT_NEAR(w.length(), mousetracking::MAX_SPEED, 1e-6f);
}

TEST(MouseTracking, VelocityDecaysAndStopsAfterALongFrame)
{
    const vec2 v(0.01f, 0.0f);
    EXPECT_FLOAT_EQ(mousetracking::decay(v, 0.0).x, 0.01f);
    // expApprox(-0.1) = 1 - 0.1 + 0.005 - 0.000333...
    EXPECT_NEAR(mousetracking::decay(v, 0.025).x, 0.01f * 0.9046667f, 1e-8f);
    // The approximation is cut to 0 below -1.15365: a stalled frame stops it.
    EXPECT_EQ(mousetracking::decay(v, 0.5).x, 0.0f);
}

} // namespace
