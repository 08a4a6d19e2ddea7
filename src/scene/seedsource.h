// Hands out the seeds of a round's random generators (scene, worms,
// power-up colours, particles). In the game every seed is a fresh read of the
// cycle counter, so no two rounds replay; a test fixes the sequence instead so
// that a whole round is reproducible.
#pragma once

#include <cstdint>

#include "math/random.h"
#include "platform/perf.h"

class SeedSource {
public:
    // The game's seeds: the low 32 bits of the cycle counter, read per seed.
    SeedSource() = default;
    // A fixed sequence derived from one seed.
    explicit SeedSource(uint32_t seed) : fixed_(true), sequence_(seed) {}

    uint32_t next() { return fixed_ ? sequence_.next() : static_cast<uint32_t>(cycleCounter()); }

private:
    bool fixed_ = false;
    Random sequence_{0u};
};
