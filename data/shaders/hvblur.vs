#version 120
// One separable pass of the blur pyramid. sizeInfo holds the pass's two
// opposite steps along its axis, half a pixel of the level being written.
// Two bilinear taps one step either side make the whole filter: on the
// vertical pass (input and output the same size) they weigh three texels
// 1:2:1, a small binomial Gaussian; on the horizontal pass, which also halves
// the picture, they average the four input texels under the output pixel.
// Each level repeats this on the last, so the pyramid's blur grows smoothly.
// Two taps instead of more: every tap is a texture read, and on a CPU
// renderer the reads are the cost. The tap positions are worked out here,
// per vertex.

uniform vec4 sizeInfo;

varying vec4 taps;

void main()
{
    vec2 uv = gl_MultiTexCoord0.st;
    taps = vec4(uv + sizeInfo.xy, uv + sizeInfo.zw);
    gl_Position = ftransform();
}
