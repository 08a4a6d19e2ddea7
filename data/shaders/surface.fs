#version 120
// A dark, glassy body with a cool rim glow and a faint grid of world-fixed
// lines, so the worlds read as solid lit objects floating in space and the
// ground visibly slides under a moving camera. The grid lines are the
// surface's crossings with the planes x, y, z = k / GRID_DENSITY, kept one
// pixel wide at any distance by the screen-space derivative.

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec3 worldPosition;

const vec3 LIGHT = vec3(-0.48, 0.64, 0.6);       // unit, eye space: above left, towards the viewer
const vec3 BODY = vec3(0.035, 0.07, 0.16);
const vec3 AMBIENT = vec3(0.012, 0.018, 0.04);
const vec3 RIM = vec3(0.25, 0.7, 1.6);
const vec3 GRID = vec3(0.06, 0.18, 0.4);
const float GRID_DENSITY = 5.0;

// x^24 by multiplying: pow() costs a logarithm and an exponential per pixel
// on a software renderer.
float power24(float x)
{
    float x3 = x * x * x;
    float x6 = x3 * x3;
    float x12 = x6 * x6;
    return x12 * x12;
}

void main()
{
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);
    float facing = max(dot(n, v), 0.0);
    float diffuse = max(dot(n, LIGHT), 0.0);
    float highlight = power24(max(dot(reflect(-LIGHT, n), v), 0.0));
    float away = 1.0 - facing;
    float rim = away * away * away;

    vec3 cell = worldPosition * GRID_DENSITY;
    vec3 distance = abs(fract(cell + 0.5) - 0.5) / max(fwidth(cell), 1e-4);
    float line = 1.0 - min(min(min(distance.x, distance.y), distance.z), 1.0);

    vec3 colour = AMBIENT + BODY * diffuse + GRID * line * (0.35 + diffuse) + RIM * rim + vec3(0.35) * highlight;
    gl_FragColor = vec4(colour * gl_Color.rgb, gl_Color.a);
}
