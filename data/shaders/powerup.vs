#version 120
// Power-ups: unit spheres whose normal is their own position. The colour is
// chosen in display terms (red above 1, so it blooms); in linear light it is
// decoded here, once per vertex.

uniform int isRGBLinear;

varying vec3 eyeNormal;
varying vec3 eyePosition;

vec3 srgbToLinear(vec3 c)
{
    c = max(c, 0.0);
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    vec3 colour = isRGBLinear != 0 ? srgbToLinear(gl_Color.rgb) : gl_Color.rgb;
    gl_FrontColor = vec4(colour, gl_Color.a);
    gl_Position = gl_ProjectionMatrix * eye;
}
