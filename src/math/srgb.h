// The sRGB display curve, decoded on the CPU exactly as the shaders decode it
// per vertex, for colours a shader takes as uniforms.
#pragma once

#include "math/vec4.h"

// The exact piecewise sRGB decoding of one channel; below zero counts as zero.
float srgbToLinear(float c);
// Decodes red, green and blue; alpha is linear already.
vec4 srgbToLinear(const vec4& c);
