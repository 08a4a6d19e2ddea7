#version 120
// The glowing frame round a player's view, drawn as one strip from the view's
// edge to its inner edge. `across` runs from 0 at the edge to 4 at the
// inner edge: one unit per colour band.

varying float across;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    across = gl_MultiTexCoord1.s;
    gl_Position = ftransform();
}
