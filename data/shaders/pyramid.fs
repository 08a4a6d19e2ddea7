#version 120
#extension GL_ARB_shader_texture_lod : require
// Reads the input at exactly mip level `level`: the pass is drawn at the
// output's size, so an implicit level would be the output's, not the input's.

uniform sampler2D tex;
uniform float level;

varying vec4 tapsAbove;
varying vec4 tapsBelow;

void main()
{
    gl_FragColor = 0.25 * (texture2DLod(tex, tapsAbove.xy, level) + texture2DLod(tex, tapsAbove.zw, level) +
                           texture2DLod(tex, tapsBelow.xy, level) + texture2DLod(tex, tapsBelow.zw, level));
}
