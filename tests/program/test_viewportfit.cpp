// The letter-boxed viewport: the window's own ratio kept between 1.25 and
// 16/9, the rest cut evenly from both sides.
#include <gtest/gtest.h>

#include "program/viewportfit.h"

namespace {

TEST(ViewportFit, WindowSizesGiveTheExpectedViewport)
{
    struct Case {
        int width, height;
        box2 expected;
    };
    const Case cases[] = {
        {1920, 1080, box2(0, 0, 1920, 1080)},   // 16/9 kept, whole window
        {1280, 1024, box2(0, 0, 1280, 1024)},   // 1.25 kept
        {1024, 768, box2(0, 0, 1024, 768)},     // 4:3 inside the range
        {640, 480, box2(0, 0, 640, 480)},
        {2560, 1080, box2(320, 0, 2240, 1080)}, // too wide: clamped to 16/9
        {800, 800, box2(0, 80, 800, 720)},      // too tall: clamped to 1.25
        {1920, 1200, box2(0, 0, 1920, 1200)},   // 1.6
        {500, 1000, box2(0, 300, 500, 700)},    // portrait: 1.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(toString(viewportfit::fit(c.width, c.height, 0.0)), toString(c.expected));
    }
}

TEST(ViewportFit, AGivenAspectIsUsedWithoutClamping)
{
    EXPECT_DOUBLE_EQ(viewportfit::chooseAspect(800, 800, 1.0), 1.0);
    EXPECT_EQ(viewportfit::fit(800, 800, 1.0), box2(0, 0, 800, 800));
    EXPECT_EQ(viewportfit::fit(1000, 500, 3.0), box2(0, 83, 1000, 417));
    // Below the 0.0001 threshold the value counts as "take the window's".
    EXPECT_DOUBLE_EQ(viewportfit::chooseAspect(2560, 1080, 0.00005), 16.0 / 9.0);
}

} // namespace
