#version 120
#extension GL_ARB_shader_texture_lod : require
// Reads the input at exactly mip level `level`: the pass is drawn at the
// output's size, so an implicit level would be the output's, not the input's.

uniform sampler2D tex;
uniform float level;

varying vec4 nearTaps;
varying vec4 farTaps;

// exp(-0.6^2 / 2) and exp(-1.8^2 / 2), normalised over the four taps.
const float NEAR_WEIGHT = 0.40423;
const float FAR_WEIGHT = 0.09577;

void main()
{
    gl_FragColor = NEAR_WEIGHT * (texture2DLod(tex, nearTaps.xy, level) + texture2DLod(tex, nearTaps.zw, level))
                 + FAR_WEIGHT * (texture2DLod(tex, farTaps.xy, level) + texture2DLod(tex, farTaps.zw, level));
}
