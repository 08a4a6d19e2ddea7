#version 120
// Worm body balls, eyes and power-ups as true spheres: each ball is one
// square facing the eye, just wide enough to hold the ball's outline, and
// the fragment shader finds the sphere along each pixel's ray. Two
// triangles a ball instead of the dozens of a ball mesh, whose set-up is
// what a CPU renderer pays for; the outline is round at any size. The
// square's corner (-1 or 1 each way) arrives as the texture coordinate's s
// and t, the ball's radius (in eye-space units) as its r, the ball's centre
// as the vertex. The colour
// is chosen in display terms; in linear light it is decoded here, once per
// vertex (it is the same over a whole ball).

uniform int isRGBLinear;

varying vec3 eyeCentre;
varying vec3 eyePoint;
varying float radius;

vec3 srgbToLinear(vec3 c)
{
    c = max(c, 0.0);
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

void main()
{
    radius = gl_MultiTexCoord0.p;
    vec3 centre = (gl_ModelViewMatrix * gl_Vertex).xyz;
    float distance = max(length(centre), 1.001 * radius);
    vec3 towardsEye = -centre / distance;
    // Seen from the eye the ball's outline is the circle where the cone of
    // rays touching it meets it; through the centre, square to the line of
    // sight, that cone is radius * distance / sqrt(distance^2 - radius^2) wide.
    float halfSide = radius * distance / sqrt(distance * distance - radius * radius);
    vec3 across = cross(vec3(0.0, 1.0, 0.0), towardsEye);
    across = length(across) > 1e-4 ? normalize(across) : vec3(1.0, 0.0, 0.0);
    vec3 up = cross(towardsEye, across);
    eyeCentre = centre;
    eyePoint = centre + halfSide * (gl_MultiTexCoord0.x * across + gl_MultiTexCoord0.y * up);
    vec3 colour = isRGBLinear != 0 ? srgbToLinear(gl_Color.rgb) : gl_Color.rgb;
    gl_FrontColor = vec4(colour, gl_Color.a);
    gl_Position = gl_ProjectionMatrix * vec4(eyePoint, 1.0);
}
