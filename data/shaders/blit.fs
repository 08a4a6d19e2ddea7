#version 120
// The picture tinted by the vertex colour; both are display-encoded already.

uniform sampler2D tex;

void main()
{
    gl_FragColor = texture2D(tex, gl_TexCoord[0].st) * gl_Color;
}
