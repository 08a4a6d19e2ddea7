#version 120
// One separable Gaussian pass of the blur pyramid. sizeInfo holds the pass's
// two opposite steps along its axis (about half a pixel of the level being
// written). Four bilinear taps at +-0.6 and +-1.8 steps, weighted by a
// Gaussian of one step's deviation, give a smooth bell for both kinds of
// pass: the horizontal one, which also halves the picture and so reads two
// texels per step, and the vertical one, which reads about 0.7 texels per
// step. The tap positions are worked out here, per vertex.

uniform vec4 sizeInfo;

varying vec4 nearTaps;
varying vec4 farTaps;

void main()
{
    vec2 uv = gl_MultiTexCoord0.st;
    nearTaps = vec4(uv + 0.6 * sizeInfo.xy, uv + 0.6 * sizeInfo.zw);
    farTaps = vec4(uv + 1.8 * sizeInfo.xy, uv + 1.8 * sizeInfo.zw);
    gl_Position = ftransform();
}
