#version 120
// Glyph quads. The colour is chosen in display terms; in linear light it is
// decoded here, once per vertex. The fill picture repeats once per glyph
// cell (the atlas is a 16 x 16 grid), so every letter carries the whole fill.

uniform int isRGBLinear;

vec3 srgbToLinear(vec3 c)
{
    c = max(c, 0.0);
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = vec4(gl_MultiTexCoord0.st * 16.0, 0.0, 1.0);
    vec3 colour = isRGBLinear != 0 ? srgbToLinear(gl_Color.rgb) : gl_Color.rgb;
    gl_FrontColor = vec4(colour, gl_Color.a);
    gl_Position = ftransform();
}
