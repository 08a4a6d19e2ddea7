// The base of everything a round's scene holds: playing surfaces, worms and
// power-ups. A subclass places itself in the world with a pair of matrices
// and answers rays in its own object space; this class turns those into a
// world-space ray test. Drawing is not the rules' business: the round's
// drawing (scene/rounddrawing.h) reads the objects and places their looks
// with the same matrices.
#pragma once

#include "math/box3.h"
#include "math/mat4.h"
#include "math/ray.h"
#include "math/vec3.h"

class SceneManager;

class GameObject {
public:
    virtual ~GameObject() = default;

    // Object to world.
    virtual mat4 modelMatrix() const = 0;
    // World to object. Inverts modelMatrix() on every call: objects that are
    // hit by many rays a frame store their inverse and override this.
    virtual mat4 inverseModelMatrix() const;
    // r is in object space with a unit direction. On a hit: the distance
    // along r, the object-space point and the unit outward normal. On a miss
    // false, with every output NaN.
    virtual bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const = 0;
    // Writes localBounds.
    virtual void updateBounds() = 0;

    // The ray test in world space: t is a world distance from the ray's
    // origin whatever the scale of the placement or the length of the ray's
    // direction; the normal is the unit world normal (correct for
    // non-uniform scales). On a miss false, with every output NaN.
    bool intersect(const ray& worldRay, float& t, vec3& point, vec3& normal) const;

    SceneManager* sceneManager = nullptr; // the owning scene, not owned
    box3 localBounds;                     // object space, written by updateBounds()

protected:
    GameObject() = default;
    explicit GameObject(SceneManager* owner) : sceneManager(owner) {}
};
