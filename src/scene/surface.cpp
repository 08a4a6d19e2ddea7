/*
 * Sets up a surface's placement, filling transform_ before inverting it.
 */
#include "scene/surface.h"

Surface::Surface(SceneManager* sceneManager, const mat4& transform) : transform_(transform)
{
    this->sceneManager = sceneManager;
    inverseTransform_ = transform_.inverse();
}
