// The processor's cycle counter: a cheap, ever-changing number that seeds
// the random generators.
#pragma once

#include <cstdint>

uint64_t cycleCounter();
