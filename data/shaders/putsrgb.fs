#version 120
// The vertex colour, already decoded per vertex.

void main()
{
    gl_FragColor = gl_Color;
}
