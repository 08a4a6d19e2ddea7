/*
 * Keeps the particles in use packed at the front of a fixed array, in slots 0 to count_ - 1. add()
 * fills the next slot, and update() moves the particles and closes the gaps left by expired ones.
 */
#include "scene/particlesystem.h"

#include <cmath>

ParticleSystem::ParticleSystem(int capacity, uint32_t seed)
    : particles_(static_cast<size_t>(capacity > 0 ? capacity : 0)), rng_(seed)
{
}

void ParticleSystem::add(vec3 position, vec3 velocity, vec3 colour, float life)
{
    if (count_ >= capacity())
        return;
    // With capacity 100, the particle is taken outright up to a count of 50; from 51 a random bit
    // decides. The generator advances only in that second case.
    if (2 * count_ > capacity() && ((rng_.next() >> 8) & 1u) == 0)
        return;
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.position = position;
    p.velocity = velocity;
    p.colour = colour;
    p.life = life;
}

void ParticleSystem::update(float dt)
{
    // Exponential damping makes the slowdown independent of the step size: two steps of 0.1 damp
    // the velocity as much as one of 0.2.
    const float damping = std::exp(-friction_ * dt);
    for (int i = 0; i < count_; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.life -= dt;
        p.position += p.velocity * dt;
        p.velocity *= damping;
    }
    // Swap-remove: the order is not kept, nothing moves but the last one.
    int i = 0;
    // After a swap i stays put, because the particle moved into the slot has not been tested yet.
    while (i < count_) {
        if (particles_[static_cast<size_t>(i)].life <= 0.0f)
            particles_[static_cast<size_t>(i)] = particles_[static_cast<size_t>(--count_)];
        else
            ++i;
    }
}
