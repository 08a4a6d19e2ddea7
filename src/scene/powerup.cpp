/*
 * Keeps one power-up's place, colour and growth. activate() sets the scale to 0 and update()
 * raises it to 1; the model matrices leave that scale out.
 */
#include "scene/powerup.h"

#include <algorithm>

#include "math/random.h"
#include "scene/raymiss.h"
#include "scene/scenemanager.h"

Powerup::Powerup(SceneManager* owner, int number) : GameObject(owner), number_(number)
{
}

mat4 Powerup::modelMatrix() const
{
    return mat4::translation(position_) * mat4::scale(RADIUS);
}

mat4 Powerup::inverseModelMatrix() const
{
    // Undoes modelMatrix() in reverse order: translation first, then scale.
    return mat4::scale(1.0f / RADIUS) * mat4::translation(-position_);
}

bool Powerup::intersectLocal(const ray&, float& t, vec3& point, vec3& normal) const
{
    return rayMiss(t, point, normal);
}

void Powerup::updateBounds()
{
    localBounds = box3(vec3(-RADIUS), vec3(RADIUS));
}

void Powerup::activate(vec3 position, vec3 normal, vec3 direction, vec3 side)
{
    position_ = position;
    normal_ = normal;
    direction_ = direction;
    side_ = side;
    active_ = true;
    scale_ = 0.0f;
    Random rng(sceneManager->nextSeed());
    const float u = static_cast<float>(rng.uniform());
    // u = 0 gives (1.8, 0.1, 0.1), u = 1 gives (1.0, 0.6, 0.2).
    colour_ = vec3(1.8f - 0.8f * u, 0.1f + 0.5f * u, 0.1f + 0.1f * u);
}

void Powerup::update(float dt)
{
    scale_ = std::min(scale_ + dt, 1.0f);
}
