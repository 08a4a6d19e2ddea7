// What every analytic surface does before sending its mesh, and where its
// shader comes from.
#pragma once

class NonMeshSurface;
class SceneManager;
class Shader;

// The scene's "surface" shader, or null when the scene has no shader pool
// (simulations and tests without GL).
Shader* sceneSurfaceShader(SceneManager* sceneManager);

// Opaque white, then the surface's shader in use and made current.
void prepareSurfaceDraw(NonMeshSurface& surface);
