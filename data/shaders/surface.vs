#version 120
// Playing surfaces: ellipsoids drawn with outward normals under a model
// transform that may scale unevenly (hence the normal matrix). Lighting is
// worked out in eye space; the pattern is fixed in world space, reached
// through the inverse of the camera's view. That matrix arrives row-major
// as it lies in memory, so GLSL sees its transpose: multiplying from the
// left side applies the matrix itself.

uniform mat4 invCameraMatrix;

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec3 worldPosition;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    worldPosition = (eye * invCameraMatrix).xyz;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ProjectionMatrix * eye;
}
