// The splash's timeline: the picture-tube switch-on, the eyes opening at
// 1.5 s and the post-processing sweep.
#include <gtest/gtest.h>

#include "screens/splash1state.h"

namespace {

TEST(SplashLook, LogoSwitchesOnLikeAPictureTube)
{
    struct Case {
        double t;
        float alpha, logoAspect, contextAspect;
        float W, H;
    };
    const Case cases[] = {
        {0.0, 1.0f, 2.0f, 1.0f, 0.0009f, 0.0f},           // a sliver, no height yet
        {0.2, 1.0f, 2.0f, 1.0f, 0.0009f, 0.0f},
        {0.45, 1.0f, 2.0f, 1.0f, 0.8084168f, 0.5f * 0.0244140625f}, // a = 0.896, b = 0.15625
        {0.6, 1.0f, 2.0f, 1.0f, 1.0f, 0.5f},              // fully open
        {3.0, 0.5f, 2.0f, 1.0f, 0.5f, 0.25f},             // fading out with alpha
        {3.0, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f},              // alpha 0 collapses it
        {3.0, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f},              // portrait: A*L wide, A high
        {3.0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},              // square: fit by width
        {3.0, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f},              // A > L
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " alpha=" << c.alpha << " L=" << c.logoAspect);
        const SplashLook look = SplashLook::at(c.t, c.alpha, c.logoAspect, c.contextAspect);
        EXPECT_NEAR(look.halfWidth, c.W, 1e-5f);
        EXPECT_NEAR(look.halfHeight, c.H, 1e-6f);
    }
}

TEST(SplashLook, PostProcessingSweepsFromSoftToSharpThenFlashes)
{
    struct Case {
        double t;
        float hf, pp, blur;
        bool whites;
    };
    const Case cases[] = {
        {0.0, -1.0f, 2.0f, 1.0f, false},
        {0.5, -1.0f, 2.0f, 1.0f, false},
        {0.75, 1.75f, 1.15f, 1.0f, false},    // c = 0.5
        {1.0, 4.5f, 0.3f, 1.0f, false},
        {1.5, 4.5f, 0.3f, 1.0f, false},       // both edges excluded: no flash, no whites yet
        {1.5001, 4.5f, 0.3f, 5.999f, true},   // just after: the flash at about 6
        {2.0, 4.5f, 0.3f, 2.25f, true},       // 1 + 5 * 0.5^2
        {2.5, 4.5f, 0.3f, 1.0f, true},
        {10.0, 4.5f, 0.3f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        const SplashLook look = SplashLook::at(c.t, 1.0f, 2.0f, 1.0f);
        EXPECT_NEAR(look.hfAmount, c.hf, 1e-5f);
        EXPECT_NEAR(look.ppAmount, c.pp, 1e-5f);
        EXPECT_NEAR(look.blurAmount, c.blur, 1e-3f);
        EXPECT_EQ(look.eyeWhites, c.whites);
    }
}

} // namespace
