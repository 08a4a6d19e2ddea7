// Colour differences and dichromat views, which the safe palette's test and
// the screenshot tool stand on.
#include <gtest/gtest.h>

#include "math/colourvision.h"

using namespace colourvision;

// Pairs from the table of Sharma, Wu and Dalal (2005), which was published
// to catch the usual slips in CIEDE2000 code: the hue mean across 0/360,
// the a' rescale near grey, the rotation term in the blues.
TEST(ColourDifference, MatchesThePublishedCiede2000Pairs)
{
    const struct {
        vec3 first, second;
        float expected;
    } cases[] = {
        {vec3(50.0f, 2.6772f, -79.7751f), vec3(50.0f, 0.0f, -82.7485f), 2.0425f},   // blues, rotation term
        {vec3(50.0f, 3.1571f, -77.2803f), vec3(50.0f, 0.0f, -82.7485f), 2.8615f},
        {vec3(50.0f, 0.0f, 0.0f), vec3(50.0f, -1.0f, 2.0f), 2.3669f},               // a grey
        {vec3(50.0f, -1.0f, 2.0f), vec3(50.0f, 0.0f, 0.0f), 2.3669f},               // either order
        {vec3(50.0f, 2.5f, 0.0f), vec3(73.0f, 25.0f, -18.0f), 27.1492f},            // large differences
        {vec3(50.0f, 2.5f, 0.0f), vec3(61.0f, -5.0f, 29.0f), 22.8977f},
        {vec3(50.0f, 2.5f, 0.0f), vec3(56.0f, -27.0f, -3.0f), 31.9030f},
        {vec3(50.0f, 2.5f, 0.0f), vec3(58.0f, 24.0f, 15.0f), 19.4535f},
        {vec3(50.0f, 2.5f, 0.0f), vec3(50.0f, 3.1736f, 0.5854f), 1.0000f},
        {vec3(60.2574f, -34.0099f, 36.2677f), vec3(60.4626f, -34.1751f, 39.4387f), 1.2644f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, deltaE2000(c.first, c.second), 1e-3f)
            << c.first.x << " " << c.first.y << " " << c.first.z << " / " << c.second.x << " " << c.second.y << " "
            << c.second.z;
}

TEST(ColourDifference, LabOfTheSrgbCornersIsTheKnownOne)
{
    const struct {
        vec3 srgb, lab;
    } cases[] = {
        {vec3(1.0f, 1.0f, 1.0f), vec3(100.0f, 0.0f, 0.0f)},
        {vec3(1.0f, 0.0f, 0.0f), vec3(53.24f, 80.09f, 67.20f)},
        {vec3(0.0f, 0.0f, 1.0f), vec3(32.30f, 79.19f, -107.86f)},
        {vec3(0.5f, 0.5f, 0.5f), vec3(53.39f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        const vec3 got = lab(decode(c.srgb));
        EXPECT_NEAR(c.lab.x, got.x, 0.05f);
        EXPECT_NEAR(c.lab.y, got.y, 0.05f);
        EXPECT_NEAR(c.lab.z, got.z, 0.05f);
    }
}

// Every dichromat still sees greys as greys (a slip in a matrix shows as a
// tinted white), and each one loses the contrast that defines it: red
// against green for protanopes and deuteranopes, blue against green for
// tritanopes, while the others keep it.
TEST(DichromatViews, KeepGreysAndLoseTheirOwnConfusions)
{
    for (Vision v : {PROTANOPIA, DEUTERANOPIA, TRITANOPIA}) {
        SCOPED_TRACE(visionName(v));
        for (float g : {1.0f, 0.5f, 0.2f}) {
            const vec3 seen = simulate(vec3(g, g, g), v);
            EXPECT_NEAR(g, seen.x, 2e-3f);
            EXPECT_NEAR(g, seen.y, 2e-3f);
            EXPECT_NEAR(g, seen.z, 2e-3f);
        }
    }
    // An olive green and an orange of one lightness: the textbook red-green
    // confusion.
    const vec3 green(0.45f, 0.55f, 0.1f), orange(0.75f, 0.45f, 0.1f);
    EXPECT_GT(seenDifference(green, orange, NORMAL), 15.0f);
    EXPECT_LT(seenDifference(green, orange, PROTANOPIA), 6.0f);
    EXPECT_LT(seenDifference(green, orange, DEUTERANOPIA), 6.0f);
    EXPECT_GT(seenDifference(green, orange, TRITANOPIA), 10.0f);
    // A sky blue and a sea green: the blue-yellow axis tritanopes lack.
    const vec3 sky(0.4f, 0.7f, 0.9f), sea(0.4f, 0.75f, 0.6f);
    EXPECT_LT(seenDifference(sky, sea, TRITANOPIA), 0.5f * seenDifference(sky, sea, NORMAL));
}
