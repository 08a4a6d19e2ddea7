#version 120
// The frame's colours: five stops, one at each band's edge, already in the
// frame's colour space, blended linearly across each band and tinting the
// border picture. One strip instead of a strip per band: the bands are a
// few pixels wide, and a CPU renderer shades whole 4 x 4 blocks, so every
// edge between two strips was shaded twice.

uniform sampler2D tex;
uniform int isRGBLinear;
uniform vec4 stop0;
uniform vec4 stop1;
uniform vec4 stop2;
uniform vec4 stop3;
uniform vec4 stop4;

varying float across;

vec3 srgbToLinear(vec3 c)
{
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

void main()
{
    vec4 colour = stop0;
    colour += (stop1 - stop0) * clamp(across, 0.0, 1.0);
    colour += (stop2 - stop1) * clamp(across - 1.0, 0.0, 1.0);
    colour += (stop3 - stop2) * clamp(across - 2.0, 0.0, 1.0);
    colour += (stop4 - stop3) * clamp(across - 3.0, 0.0, 1.0);
    vec4 picture = texture2D(tex, gl_TexCoord[0].st);
    if (isRGBLinear != 0)
        picture.rgb = srgbToLinear(picture.rgb);
    gl_FragColor = picture * colour;
}
