#version 120
// The vertex colour as it is.

void main()
{
    gl_FragColor = gl_Color;
}
