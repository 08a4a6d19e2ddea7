#version 120
// The pooled pictures hold sRGB bytes in a linear format: decode them with
// the exact piecewise curve (alpha is linear already).

uniform sampler2D tex;

vec3 srgbToLinear(vec3 c)
{
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

void main()
{
    vec4 picture = texture2D(tex, gl_TexCoord[0].st);
    gl_FragColor = vec4(srgbToLinear(picture.rgb), picture.a) * gl_Color;
}
