// The sparks of a round: bursts from eaten power-ups and exploding worms.
// A fixed array of particles that fly straight, slow down, fade and vanish;
// the round's drawing shows them as smooth points (scene/particledrawing.h).
#pragma once

#include <cstdint>
#include <vector>

#include "math/random.h"
#include "math/vec3.h"

struct Particle {
    vec3 position;
    vec3 velocity; // world units per second
    vec3 colour;   // may exceed 1
    float life = 0.0f; // seconds left
};

class ParticleSystem {
public:
    // The storage is allocated here once; nothing allocates afterwards.
    // seed feeds the generator that thins bursts when the array fills up.
    ParticleSystem(int capacity, uint32_t seed);

    // Dropped when full; above half capacity about one in two is kept, so a
    // big burst cannot starve the ones that follow.
    void add(vec3 position, vec3 velocity, vec3 colour, float life);
    void update(float dt);

    int count() const { return count_; }
    int capacity() const { return static_cast<int>(particles_.size()); }
    const Particle& particle(int i) const { return particles_[static_cast<size_t>(i)]; }
    float friction() const { return friction_; }

private:
    std::vector<Particle> particles_;
    int count_ = 0;
    float friction_ = 1.0f; // velocity damping rate per second
    Random rng_;
};
