#version 120
#extension GL_ARB_shader_texture_lod : require
// Turns the rendered frame into the picture on the window:
// - sharpening: an unsharp mask against the fine blurred copy, HFAmount
//   times the detail the blur took away (-1 shows the blurred copy itself);
//   a dark detail on a bright ground (menu text over a creature's eye) keeps
//   half its own light instead of being cut to black by the halo;
// - bloom: a fine and a wide level of the blur pyramid, squared so that
//   only bright parts glow and light above 1 glows hardest, scaled by
//   blurAmount and PPAmount; light that still exceeds 1 spills into the
//   other channels towards white instead of clipping to a flat hue;
// - the display curve, x^gammaExp per channel, as the polynomial in the
//   fourth root of x that render/displaycurve.h fits on the CPU: curve
//   holds its first four coefficients, curveTop the fifth and whether the
//   value is squared. pow cost a fifth of the pass; the polynomial stays
//   within a third of an 8-bit step of it.
// Every read names its mip level (the quad covers the window, so implicit
// levels would all be 0). Each full-window read costs milliseconds on a
// CPU renderer, so the pass keeps to three.

uniform sampler2D tex;
uniform sampler2D fineTex;
uniform sampler2D wideTex;
uniform float PPAmount;
uniform float HFAmount;
uniform float blurAmount;
uniform vec4 curve;
uniform vec4 curveTop; // w unused

// The fine and the wide blur: the pyramid's first and last levels, each a
// texture of its own, or, compiled with FRAME_MIPMAPS, deeper levels of the
// frame's own mipmaps standing in for them (the frame is then bound to all
// three samplers). Constants, not uniforms: a CPU renderer reads a level
// known when it compiles faster.
#ifdef FRAME_MIPMAPS
const float FINE_LEVEL = 1.0;
const float WIDE_LEVEL = 4.0;
#else
const float FINE_LEVEL = 0.0;
const float WIDE_LEVEL = 0.0;
#endif

// Light above 1 shows as 1 on the window whatever the curve makes of it.
vec3 displayCurve(vec3 x)
{
    vec3 q = sqrt(sqrt(clamp(x, 0.0, 1.0)));
    vec3 y = q * (curve.x + q * (curve.y + q * (curve.z + q * (curve.w + q * (curveTop.x + q * curveTop.y)))));
    return mix(y, y * y, curveTop.z);
}

const float SPILL = 0.3;
const float HALO_FLOOR = 0.5;

void main()
{
    vec3 frame = texture2DLod(tex, gl_TexCoord[0].st, 0.0).rgb;
    vec3 fine = texture2DLod(fineTex, gl_TexCoord[1].st, FINE_LEVEL).rgb;
    vec3 wide = texture2DLod(wideTex, gl_TexCoord[1].st, WIDE_LEVEL).rgb;

    vec3 floorLight = (HALO_FLOOR * step(0.0, HFAmount)) * frame;
    vec3 colour = max(frame + HFAmount * (frame - fine), floorLight);
    vec3 glow = 0.4 * fine * fine + 0.6 * wide * wide;
    colour += (blurAmount * PPAmount) * glow;

    float excess = max(max(colour.r, max(colour.g, colour.b)) - 1.0, 0.0);
    colour += SPILL * excess;

    gl_FragColor = vec4(displayCurve(colour), 1.0);
}
