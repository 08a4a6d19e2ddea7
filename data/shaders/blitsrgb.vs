#version 120
// Textured, tinted drawing when the frame is kept in linear light. The tint
// is chosen in display terms, like the pictures, so it is decoded here, once
// per vertex, exactly as the picture is decoded per fragment.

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
    gl_FrontColor = vec4(srgbToLinear(gl_Color.rgb), gl_Color.a);
    gl_Position = ftransform();
}
