#version 120
// Flat-coloured drawing when the frame is kept in linear light: colours are
// chosen in display terms, so each vertex colour is decoded exactly (the
// piecewise sRGB curve; values above 1 follow its power branch).

vec3 srgbToLinear(vec3 c)
{
    c = max(c, 0.0);
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

void main()
{
    gl_FrontColor = vec4(srgbToLinear(gl_Color.rgb), gl_Color.a);
    gl_Position = ftransform();
}
