// Scalar helpers: the decay and gamma powers, the animation curves, the sRGB
// decoding of tints, rounding of pixel halves and the text form of numbers in
// log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/common.h"
#include "math/rounding.h"
#include "math/srgb.h"

TEST(ScalarPow, MatchesTheLibraryPowerForPositiveBases)
{
    struct Case {
        double base, exponent;
    };
    const Case cases[] = {
        {2.7182817, -1.0}, {2.7182817, -0.016}, {2.0, 10.0},  {0.5, 0.45454547}, {0.73, 2.2},
        {10.0, -7.5},      {1.0, 123.0},        {3.0, 0.0},   {1e-3, 0.5},       {2.7182817, -300.0},
        {7.0, 1.0 / 3.0},  {0.999, 1e5},        {1.5, -0.25},
    };
    for (const Case& c : cases) {
        const double expected = std::pow(c.base, c.exponent);
        EXPECT_NEAR(scalar::pow(c.base, c.exponent), expected, 1e-12 * expected) << c.base << "^" << c.exponent;
        const float single = scalar::pow(static_cast<float>(c.base), static_cast<float>(c.exponent));
        EXPECT_NEAR(single, std::pow(static_cast<float>(c.base), static_cast<float>(c.exponent)), 1e-5f * expected)
            << c.base << "^" << c.exponent << " (float)";
    }
}

TEST(ScalarPow, EdgeValues)
{
    EXPECT_NEAR(scalar::pow(2.7182817f, -1.0f), 0.3678795f, 1e-6f);
    for (double x : {1e-30, 0.25, 1.0, 2.7182817, 1e30}) {
        EXPECT_EQ(scalar::pow(x, 0.0), 1.0) << x;
        EXPECT_EQ(scalar::pow(static_cast<float>(x), 0.0f), 1.0f) << x;
    }
    // Exact powers of two come out exact: the integer part only moves the
    // binary exponent.
    EXPECT_EQ(scalar::pow(2.0, 40.0), 1099511627776.0);
    EXPECT_EQ(scalar::pow(2.0f, -3.0f), 0.125f);
    // Beyond the representable range: saturate, never wrap or crash.
    EXPECT_EQ(scalar::pow(10.0, 1e6), std::numeric_limits<double>::infinity());
    EXPECT_EQ(scalar::pow(10.0, -1e6), 0.0);
}

TEST(ScalarCurves, Table)
{
    struct Case {
        double (*curve)(double, double, double);
        const char* name;
        double edge0, edge1, x, expected;
    };
    const Case cases[] = {
        {scalar::linearstep, "linearstep", 0, 1, 0.25, 0.25},
        {scalar::linearstep, "linearstep", 0, 1, -3, 0},
        {scalar::linearstep, "linearstep", 0, 1, 7, 1},
        {scalar::linearstep, "linearstep", 2, 4, 3.5, 0.75},
        // Equal edges: a step, never a division by zero.
        {scalar::linearstep, "linearstep", 1, 1, 1, 0},
        {scalar::linearstep, "linearstep", 1, 1, 1.0001, 1},
        {scalar::smoothstep, "smoothstep", 0, 1, 0.5, 0.5},
        {scalar::smoothstep, "smoothstep", 0, 1, 0.25, 0.15625},
        {scalar::smoothstep, "smoothstep", 0.5, 1, 0.4, 0},
        {scalar::smoothstep, "smoothstep", 0.5, 1, 1.2, 1},
        {scalar::boxstep, "boxstep", 0, 1, 1, 0},
        {scalar::boxstep, "boxstep", 0, 1, 0, 0},
        {scalar::boxstep, "boxstep", 0, 1, 0.5, 1},
        {scalar::boxstep, "boxstep", 0, 1, 1.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.curve(c.edge0, c.edge1, c.x), c.expected)
            << c.name << "(" << c.edge0 << ", " << c.edge1 << ", " << c.x << ")";
}

TEST(ScalarCurves, ExpApproxIsACubicClampedAtItsRoot)
{
    EXPECT_EQ(scalar::expApprox(-2.0), 0.0);
    EXPECT_EQ(scalar::expApprox(0.0), 1.0);
    EXPECT_EQ(scalar::expApprox(-1.1537), 0.0);
    // The clamp sits at the cubic's root: no jump and no negative values there.
    EXPECT_NEAR(scalar::expApprox(-1.15364), 0.0, 1e-4);
    EXPECT_GE(scalar::expApprox(-1.15364), 0.0);
    // A decay curve: rising all the way from the clamp to 1 and beyond.
    double previous = 0.0;
    for (double x = -1.15; x <= 0.5; x += 0.05) {
        EXPECT_GT(scalar::expApprox(x), previous) << x;
        previous = scalar::expApprox(x);
    }
}

TEST(SrgbDecoding, StraightLineBelowTheKneePowerCurveAboveAndAlphaUntouched)
{
    struct Case {
        float encoded, linear;
    };
    // Values above 1 (brightened tints) follow the power curve on; below 0
    // counts as black.
    const Case cases[] = {
        {-0.2f, 0.0f},       {0.0f, 0.0f}, {0.04f, 0.00309598f}, {0.04045f, 0.00313081f},
        {0.5f, 0.21404114f}, {1.0f, 1.0f}, {1.5f, 2.53715524f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(srgbToLinear(c.encoded), c.linear, 1e-6f * (1.0f + c.linear)) << c.encoded;
    const vec4 decoded = srgbToLinear(vec4(0.5f, 1.0f, 0.0f, 0.5f));
    EXPECT_NEAR(decoded.x, 0.21404114f, 1e-6f);
    EXPECT_EQ(decoded.y, 1.0f);
    EXPECT_EQ(decoded.z, 0.0f);
    EXPECT_EQ(decoded.w, 0.5f) << "alpha is linear already";
}

TEST(ScalarRounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double x;
        int expected;
    } cases[] = {
        {2.5, 2},  {3.5, 4},   {0.5, 0},     {1.5, 2},   {-0.5, 0}, {-1.5, -2},   {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {-0.2, 0}, {7.0, 7},  {-7.0, -7}, {1e9 + 0.5, 1000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar::roundToInt(c.x), c.expected) << c.x;
}

TEST(ScalarText, ShortestTextThatReadsBack)
{
    EXPECT_EQ(toString(0.1f), "0.1");
    EXPECT_EQ(toString(0.1), "0.1");
    EXPECT_EQ(toString(1920), "1920");
    EXPECT_EQ(toString(-3), "-3");
    EXPECT_EQ(toString(1.0f), "1");
    EXPECT_EQ(toString(-0.25f), "-0.25");
    EXPECT_EQ(toString(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(toString(1e20f), "1e+20");
    EXPECT_EQ(toString(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(toString(-std::numeric_limits<double>::infinity()), "-inf");
}
