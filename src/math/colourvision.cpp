/*
 * Measures how far apart two colours look to a given eye, and offers each step of that on its own.
 * seenDifference runs the chain: decode to linear light, simulate the eye, convert to CIELAB, then
 * take the CIEDE2000 distance. simulate and lab need linear input, so encoded values must pass
 * through decode first. Vision indexes both the matrix table and the name table without a check,
 * so their order must follow the enum.
 */
#include "math/colourvision.h"

#include <algorithm>
#include <cmath>

#include "math/srgb.h"

namespace colourvision {

namespace {

using Matrix = float[3][3];

// Machado et al. 2009, table of severity 1.0.
constexpr Matrix MACHADO[VISION_COUNT] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}},
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}},
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}},
};

// Clamps first, so out-of-range light still encodes into 0..1; linear 0.5 comes out near 0.735.
float encodeChannel(float c)
{
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// The two branches meet without a jump: at 216/24389 the cube root is 6/29, and (8 + 16) / 116 is
// the same.
double labCurve(double t)
{
    constexpr double EPSILON = 216.0 / 24389.0;
    constexpr double KAPPA = 24389.0 / 27.0;
    return t > EPSILON ? std::cbrt(t) : (KAPPA * t + 16.0) / 116.0;
}

constexpr double PI = 3.14159265358979323846;
double radians(double degrees) { return degrees * PI / 180.0; }
double degrees(double radians) { return radians * 180.0 / PI; }

// Hue angle in degrees 0..360, 0 for a grey.
double hueAngle(double b, double a)
{
    // With signed zeros atan2 can return 180 degrees, so grey is settled beforehand.
    if (a == 0.0 && b == 0.0)
        return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

} // namespace

const char* visionName(Vision vision)
{
    static const char* const NAMES[VISION_COUNT] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
    return NAMES[vision];
}

vec3 decode(vec3 srgb) { return vec3(srgbToLinear(srgb.x), srgbToLinear(srgb.y), srgbToLinear(srgb.z)); }

vec3 encode(vec3 linear) { return vec3(encodeChannel(linear.x), encodeChannel(linear.y), encodeChannel(linear.z)); }

vec3 simulate(vec3 c, Vision vision)
{
    const Matrix& m = MACHADO[vision];
    // Each row sums to about 1, so greys stay grey. Pure red under protanopia gives about (0.152,
    // 0.115, -0.004), and the clamp lifts the last to 0.
    auto row = [&](int i) { return std::clamp(m[i][0] * c.x + m[i][1] * c.y + m[i][2] * c.z, 0.0f, 1.0f); };
    return vec3(row(0), row(1), row(2));
}

vec3 lab(vec3 c)
{
    // sRGB primaries to XYZ, relative to the D65 white.
    const double x = (0.4124564 * c.x + 0.3575761 * c.y + 0.1804375 * c.z) / 0.95047;
    const double y = 0.2126729 * c.x + 0.7151522 * c.y + 0.0721750 * c.z;
    const double z = (0.0193339 * c.x + 0.1191920 * c.y + 0.9503041 * c.z) / 1.08883;
    // White (1, 1, 1) makes all three ratios about 1, hence L near 100 and a, b near 0.
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return vec3(static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
                static_cast<float>(200.0 * (fy - fz)));
}

float deltaE2000(vec3 lab1, vec3 lab2)
{
    const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z;
    const double L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
    const double pow25 = 6103515625.0; // 25^7
    const double meanC = 0.5 * (std::hypot(a1, b1) + std::hypot(a2, b2));
    const double meanC7 = std::pow(meanC, 7.0);
    // Stretches the a axis for weak colours: g is 0.5 at zero chroma and falls towards 0 as chroma
    // grows.
    const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + pow25)));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const double h1p = hueAngle(b1, a1p), h2p = hueAngle(b2, a2p);

    const double dL = L2 - L1;
    const double dC = c2p - c1p;
    double dh = 0.0;
    // A grey has no hue, so dh stays 0 if either colour is one. Otherwise the shorter way round is
    // taken: 350 to 10 gives -340, corrected to 20.
    if (c1p * c2p != 0.0) {
        dh = h2p - h1p;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2.0));

    const double meanL = 0.5 * (L1 + L2);
    const double meanCp = 0.5 * (c1p + c2p);
    // With one grey, whose hue is 0, the plain sum is already the other colour's hue.
    double meanH = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1p - h2p) <= 180.0)
            meanH = 0.5 * (h1p + h2p);
        else
            meanH = h1p + h2p < 360.0 ? 0.5 * (h1p + h2p + 360.0) : 0.5 * (h1p + h2p - 360.0);
    }
    const double t = 1.0 - 0.17 * std::cos(radians(meanH - 30.0)) + 0.24 * std::cos(radians(2.0 * meanH))
                     + 0.32 * std::cos(radians(3.0 * meanH + 6.0)) - 0.20 * std::cos(radians(4.0 * meanH - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double meanCp7 = std::pow(meanCp, 7.0);
    const double rc = 2.0 * std::sqrt(meanCp7 / (meanCp7 + pow25));
    const double sl = 1.0 + 0.015 * (meanL - 50.0) * (meanL - 50.0) / std::sqrt(20.0 + (meanL - 50.0) * (meanL - 50.0));
    const double sc = 1.0 + 0.045 * meanCp;
    const double sh = 1.0 + 0.015 * meanCp * t;
    // Couples the chroma and hue terms; dTheta peaks at hue 275, so this matters mainly for
    // saturated blues.
    const double rt = -std::sin(radians(2.0 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rt * c * h));
}

float seenDifference(vec3 srgb1, vec3 srgb2, Vision vision)
{
    return deltaE2000(lab(simulate(decode(srgb1), vision)), lab(simulate(decode(srgb2), vision)));
}

} // namespace colourvision
