// The display curve's polynomial against the library's pow, for every
// exponent the game's gamma choices can ask for.
#include <gtest/gtest.h>

#include <cmath>

#include "render/displaycurve.h"
#include "res/settings.h"

TEST(DisplayCurve, StaysWithinAThirdOfAnEightBitStepForEveryGammaChoice)
{
    // The linear-light frame is encoded by 1/2.2 first; the display-encoded
    // one (HDR off) only takes the gamma factor, up to an exponent of 2.
    for (const float encoding : {1.0f / 2.2f, 1.0f})
        for (const float gamma : settings::GAMMAS) {
            const float exponent = encoding / gamma;
            const DisplayCurve curve(exponent);
            double worst = 0.0;
            // Evenly in x and, for the steep start, in x^4.
            for (int i = 0; i <= 1000; ++i) {
                const double t = i / 1000.0;
                for (const double x : {t, t * t * t * t}) {
                    const double exact = std::pow(x, static_cast<double>(exponent));
                    worst = std::max(worst, std::abs(curve(static_cast<float>(x)) - exact) * 255.0);
                }
            }
            EXPECT_LT(worst, 0.35) << "exponent " << exponent;
            EXPECT_LT(curve.maxErrorSteps(), 0.35) << "exponent " << exponent;
            EXPECT_EQ(curve.squared(), exponent > 1.0f) << "exponent " << exponent;
        }
}

TEST(DisplayCurve, LightAboveOneShowsAsOneAndNothingBelowZero)
{
    const DisplayCurve curve(1.0f / 2.2f / 0.7f);
    EXPECT_NEAR(curve(1.0f), 1.0f, 0.35f / 255.0f);
    EXPECT_FLOAT_EQ(curve(7.5f), curve(1.0f));
    EXPECT_FLOAT_EQ(curve(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve(-0.2f), 0.0f);
}
