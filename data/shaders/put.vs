#version 120
// Flat-coloured drawing in display space: overlays, faces, particles.

void main()
{
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
