// Sparks: capacity and thinning, fading, damping, swap removal.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/particlesystem.h"

namespace {

const vec3 WHITE(1.0f, 1.0f, 1.0f);

} // namespace

TEST(ParticleSystem, FullArrayDropsAndAboveHalfAboutOneInTwoIsKept)
{
    ParticleSystem particles(1000, 7u);
    for (int i = 0; i < 500; ++i)
        particles.add(vec3::ZERO, vec3::ZERO, WHITE, 10.0f);
    EXPECT_EQ(particles.count(), 500); // up to half: every one kept
    for (int i = 0; i < 100; ++i)
        particles.add(vec3::ZERO, vec3::ZERO, WHITE, 10.0f);
    const int at600 = particles.count();
    EXPECT_GT(at600, 520);
    EXPECT_LT(at600, 580);
    // A burst of 150 over 600 live ones: roughly half survives.
    const int before = particles.count();
    for (int i = 0; i < 150; ++i)
        particles.add(vec3::ZERO, vec3::ZERO, WHITE, 10.0f);
    EXPECT_GT(particles.count() - before, 50);
    EXPECT_LT(particles.count() - before, 100);
    for (int i = 0; i < 5000; ++i)
        particles.add(vec3::ZERO, vec3::ZERO, WHITE, 10.0f);
    EXPECT_EQ(particles.count(), 1000);
}

TEST(ParticleSystem, LifeRunsOutAndTheDeadAreRemovedInThatUpdate)
{
    ParticleSystem particles(10, 1u);
    particles.add(vec3::ZERO, vec3::ZERO, WHITE, 1.5f);
    particles.add(vec3::ZERO, vec3::ZERO, WHITE, 0.5f);
    particles.add(vec3::ZERO, vec3::ZERO, vec3(0.0f, 1.0f, 0.0f), 0.75f);
    particles.update(0.25f);
    particles.update(0.25f); // the 0.5 s one reaches exactly 0
    ASSERT_EQ(particles.count(), 2);
    // Its slot was taken by the last one; the order is not kept.
    EXPECT_EQ(particles.particle(1).colour, vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(particles.particle(0).life, 1.0f); // fully opaque until here, then fading
    particles.update(0.25f);
    EXPECT_EQ(particles.count(), 1);
    particles.update(0.75f);
    EXPECT_EQ(particles.count(), 0);
}

TEST(ParticleSystem, SpeedHalvesInLn2AndTravelApproachesOneSecondOfFlight)
{
    ParticleSystem particles(1, 1u);
    particles.add(vec3::ZERO, vec3(2.0f, 0.0f, 0.0f), WHITE, 100.0f);
    const int steps = 1000;
    for (int i = 0; i < steps; ++i)
        particles.update(std::log(2.0f) / steps);
    EXPECT_NEAR(particles.particle(0).velocity.x, 1.0f, 1e-3f);
    for (int i = 0; i < 20000; ++i)
        particles.update(0.001f);
    EXPECT_NEAR(particles.particle(0).position.x, 2.0f, 0.01f);
}
