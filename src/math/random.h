// The game's pseudo-random generator: a 32-bit linear congruential generator
// (state * 1664525 + 1013904223, wrapping). Each object that needs random
// numbers embeds its own, seeded from the cycle counter so that every run
// differs; tests seed it explicitly to replay a sequence.
#pragma once

#include <cstdint>

#include "math/vec3.h"

class Random {
public:
    Random();
    explicit Random(uint32_t seed) : state(seed) {}

    void seed(uint32_t value) { state = value; }
    // The state, unchanged: what the next call of next() starts from.
    uint32_t peek() const { return state; }

    // Advances the state and returns it.
    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state;
    }

    // Advances the state and returns it scaled into [0, 1).
    double uniform() { return next() / 4294967296.0; }

    // A unit vector perpendicular to the unit vector n, at a uniformly random
    // angle around it.
    vec3 randomPerpendicular(vec3 n);

private:
    uint32_t state = 0;
};
