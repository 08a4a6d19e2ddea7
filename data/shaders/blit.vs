#version 120
// Textured, tinted drawing in display space: menus, splash, decor, borders.

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
