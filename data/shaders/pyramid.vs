#version 120
// One pass of the blur pyramid: four bilinear taps set diagonally around the
// pixel being written, `tapStep` away along each axis (in texture coordinates of
// the input). Each tap lands between texels and so averages a 2 x 2 block:
// - a step of one input texel, while the pass shrinks the picture, makes the
//   four blocks one 4 x 4 box centred on the output pixel;
// - a step of half a texel, input and output the same size, weighs the nine
//   texels around the pixel 1:2:1 along both axes, a small binomial Gaussian.
// Four taps in one pass instead of a horizontal and a vertical pass: every
// pass writes its whole level and every tap is a texture read, and on a CPU
// renderer the writes and the reads are the cost. The tap positions are
// worked out here, per vertex.

uniform vec2 tapStep;

varying vec4 tapsAbove;
varying vec4 tapsBelow;

void main()
{
    vec2 uv = gl_MultiTexCoord0.st;
    tapsAbove = vec4(uv + vec2(-tapStep.x, tapStep.y), uv + tapStep);
    tapsBelow = vec4(uv - tapStep, uv + vec2(tapStep.x, -tapStep.y));
    gl_Position = ftransform();
}
