#version 120
// A glowing ball found along the pixel's ray: lit body, a brighter rim as if
// lit from inside, and a small white highlight. Pixels whose ray misses the
// ball are dropped; the others take the depth of the ball's near side, so
// surfaces and other balls cut it where they would cut a solid ball. In
// display space the shading factors are applied as display values (their
// square root, close to the display curve), so both colour pipelines show
// the same ball. Compiled with FLAT, the ball is its colour alone (the
// eyes and pupils); compiled with POWERUP, it is a power-up's orb.

uniform int isRGBLinear;

varying vec3 eyeCentre;
varying vec3 eyePoint;
varying float radius; // the same over a ball

const vec3 LIGHT = vec3(-0.48, 0.64, 0.6);

void main()
{
    vec3 ray = normalize(eyePoint);
    float along = dot(ray, eyeCentre);
    float discriminant = along * along - dot(eyeCentre, eyeCentre) + radius * radius;
    if (discriminant < 0.0)
        discard;
    vec3 hit = (along - sqrt(discriminant)) * ray;
    vec3 n = (hit - eyeCentre) / radius;
    vec3 v = -ray;

#if defined(FLAT)
    gl_FragColor = gl_Color;
#elif defined(POWERUP)
    // A hot glowing orb: white-hot where it faces the viewer, its own colour
    // towards the edge, and an edge brighter again like a halo.
    float facing = max(dot(n, v), 0.0);
    float facing2 = facing * facing;
    float core = facing2 * facing2;
    float away = 1.0 - facing;
    float edge = 0.55 + 0.45 * away * away;
    float white = 0.6 * core;
    if (isRGBLinear == 0) {
        edge = sqrt(edge);
        white = sqrt(white);
    }
    gl_FragColor = vec4(gl_Color.rgb * (edge + core) + white, gl_Color.a);
#else
    float facing = max(dot(n, v), 0.0);
    float diffuse = max(dot(n, LIGHT), 0.0);
    float away = 1.0 - facing;
    float body = 0.3 + 0.7 * diffuse + 0.6 * away * away;
    // x^16 by squaring: pow() costs a logarithm and an exponential per pixel
    // on a software renderer.
    float shine = max(dot(reflect(-LIGHT, n), v), 0.0);
    shine *= shine;
    shine *= shine;
    shine *= shine;
    float highlight = 0.5 * shine * shine;
    if (isRGBLinear == 0) {
        body = sqrt(body);
        highlight = sqrt(highlight);
    }
    gl_FragColor = vec4(gl_Color.rgb * body + highlight, gl_Color.a);
#endif

    vec4 clip = gl_ProjectionMatrix * vec4(hit, 1.0);
    gl_FragDepth = 0.5 * (gl_DepthRange.diff * clip.z / clip.w + gl_DepthRange.near + gl_DepthRange.far);
}
