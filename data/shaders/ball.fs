#version 120
// A glowing ball: lit body, a brighter rim as if lit from inside, and a
// small white highlight. In display space the shading factors are applied
// as display values (their square root, close to the display curve), so
// both colour pipelines show the same ball.

uniform int isRGBLinear;

varying vec3 eyeNormal;
varying vec3 eyePosition;

const vec3 LIGHT = vec3(-0.48, 0.64, 0.6);

void main()
{
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);
    float facing = max(dot(n, v), 0.0);
    float diffuse = max(dot(n, LIGHT), 0.0);
    float body = 0.3 + 0.7 * diffuse + 0.6 * pow(1.0 - facing, 2.0);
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
}
