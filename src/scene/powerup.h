// The food of the worms: a small glowing ball on the level. The scene keeps a
// fixed pool of them and activates one per frame until the level's target is
// reached; a worm that reaches one eats it and it goes back to the pool.
#pragma once

#include "scene/gameobject.h"

class Powerup : public GameObject {
public:
    static constexpr float RADIUS = 0.03f;

    Powerup(SceneManager* sceneManager, int number);

    mat4 modelMatrix() const override;
    mat4 inverseModelMatrix() const override;
    // Power-ups are never hit by rays.
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override;
    void updateBounds() override;

    // Places it, restarts the grow-in and picks a colour from red to orange
    // with a generator freshly seeded by the scene.
    void activate(vec3 position, vec3 normal, vec3 direction, vec3 side);
    vec3 position() const { return position_; }
    vec3 colour() const { return colour_; }
    void deactivate() { active_ = false; }
    bool isActive() const { return active_; }
    // Grows to full size over the first second.
    void update(float dt);

    float scale() const { return scale_; }
    // Its place in the scene's pool when the pool was made (0..POWERUP_POOL-1):
    // the pool swaps power-ups about, this number stays with each.
    int number() const { return number_; }

private:
    int number_ = 0;
    vec3 position_ = vec3::ZERO;
    // Kept from the spawn place; nothing uses them yet.
    vec3 normal_;
    vec3 direction_;
    vec3 side_;
    bool active_ = false;
    vec3 colour_;
    float scale_ = 0.0f;
};
