#version 120
// The full-window quad of the last pass: frame coordinates on unit 0, blur
// texture coordinates on unit 1.

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_Position = ftransform();
}
