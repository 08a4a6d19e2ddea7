// The look of a round's sparks: smooth GL points in each spark's colour,
// fading over its last second.
#pragma once

class ParticleSystem;
class ShaderPool;

// pointSize in pixels; brightness scales every spark's alpha.
void drawParticles(const ParticleSystem& particles, ShaderPool& pool, float pointSize, float brightness);
