#version 120
// A glyph is the atlas's alpha filled with the fill picture. Both pictures are
// sRGB textures, so GL hands them over decoded to linear light; when the frame
// is display-encoded the product is encoded back.

uniform sampler2D tex;
uniform sampler2D fill;
uniform int isRGBLinear;

vec3 linearToSrgb(vec3 c)
{
    c = max(c, 0.0);
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), c));
}

void main()
{
    vec4 glyph = texture2D(tex, gl_TexCoord[0].st);
    vec3 picture = glyph.rgb * texture2D(fill, gl_TexCoord[1].st).rgb;
    if (isRGBLinear == 0)
        picture = linearToSrgb(picture);
    gl_FragColor = vec4(picture * gl_Color.rgb, glyph.a * gl_Color.a);
}
