// How colours look to eyes missing one kind of cone, and how far apart two
// colours look: for checking that the colour-blind safe palette keeps the
// worms apart, and for showing a screenshot as colour-blind players see it.
//
// Colours are red, green, blue in 0..1. The dichromat views use the
// severity-1.0 matrices of Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency"
// (IEEE TVCG 15(6), 2009), applied to linear light and clamped into 0..1.
// Differences are CIEDE2000 (Sharma, Wu and Dalal, Color Research and
// Application 30(1), 2005) between CIELAB colours of the D65 white.
#pragma once

#include "math/vec3.h"

namespace colourvision {

enum Vision { NORMAL, PROTANOPIA, DEUTERANOPIA, TRITANOPIA };
constexpr int VISION_COUNT = 4;
const char* visionName(Vision vision); // "normal", "protanopia", ...

// Display-encoded (sRGB) to linear light and back, channel by channel.
vec3 decode(vec3 srgb);
vec3 encode(vec3 linear);

// A linear-light colour as the given eye sees it, in linear light.
vec3 simulate(vec3 linear, Vision vision);

// CIELAB (L*, a*, b*) of a linear-light sRGB colour.
vec3 lab(vec3 linear);

// The CIEDE2000 difference of two CIELAB colours (kL = kC = kH = 1).
float deltaE2000(vec3 lab1, vec3 lab2);

// How far apart two display-encoded colours look to the given eye.
float seenDifference(vec3 srgb1, vec3 srgb2, Vision vision);

} // namespace colourvision
