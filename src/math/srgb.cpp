/*
 * Decodes sRGB channels with a linear piece near black and a power curve above.
 */
#include "math/srgb.h"

#include <algorithm>
#include <cmath>

float srgbToLinear(float c)
{
    c = std::max(c, 0.0f);
    return c < 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

vec4 srgbToLinear(const vec4& c)
{
    return vec4(srgbToLinear(c.x), srgbToLinear(c.y), srgbToLinear(c.z), c.w);
}
