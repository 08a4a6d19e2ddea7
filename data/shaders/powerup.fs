#version 120
// A hot glowing orb: white-hot where it faces the viewer, its own colour
// towards the edge, and an edge brighter again like a halo. In display space
// the shading factors are applied as display values (their square root).

uniform int isRGBLinear;

varying vec3 eyeNormal;
varying vec3 eyePosition;

void main()
{
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);
    float facing = max(dot(n, v), 0.0);
    float core = pow(facing, 4.0);
    float edge = 0.55 + 0.45 * pow(1.0 - facing, 2.0);
    float white = 0.6 * core;
    if (isRGBLinear == 0) {
        edge = sqrt(edge);
        white = sqrt(white);
    }
    gl_FragColor = vec4(gl_Color.rgb * (edge + core) + white, gl_Color.a);
}
