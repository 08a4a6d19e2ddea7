// The scene: power-up supply per level, the spawn search, the round-end rule.
#include <gtest/gtest.h>

#include <cmath>

#include "roundfixture.h"
#include "scene/powerup.h"
#include "scene/surface.h"

// Supply is checked after each tick: the count must be the smaller of the ticks run and the
// level's target. Twenty ticks go past the largest target, 14, so the test also sees the supply
// stop there.
TEST(SceneManager, PowerupSupplyFillsToTheLevelsTargetOnePerTick)
{
    const int targets[LEVEL_COUNT] = {7, 6, 8, 14};
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE(level);
        RoundFixture round(level);
        EXPECT_EQ(round.scene->powerupTarget(), targets[level]);
        for (int tick = 1; tick <= 20; ++tick) {
            round.ticks(1);
            ASSERT_EQ(round.scene->activePowerups(), std::min(tick, targets[level]));
        }
        // An eaten one is replaced at the next tick.
        round.scene->removePowerup(0);
        // One tick is enough, as only one power-up is missing.
        round.ticks(1);
        EXPECT_EQ(round.scene->activePowerups(), targets[level]);
    }
}

TEST(SceneManager, FullPoolStopsTheSupply)
{
    RoundFixture round(0);
    // The five calls beyond the pool's size must be ignored. The pool is also larger than this
    // level's target of 7, so the tick below shows that a surplus is left alone.
    for (int i = 0; i < SceneManager::POWERUP_POOL + 5; ++i)
        round.scene->activatePowerup(vec3(2.0f, 0.0f, 0.0f), vec3::UNIT_X, vec3::UNIT_Y, vec3::UNIT_Z);
    EXPECT_EQ(round.scene->activePowerups(), SceneManager::POWERUP_POOL);
    round.ticks(1);
    EXPECT_EQ(round.scene->activePowerups(), SceneManager::POWERUP_POOL);
}

TEST(SceneManager, PowerupsGrowInOverASecondInTheirRedToOrangeColour)
{
    RoundFixture round(0);
    round.ticks(10); // a quarter of a second
    Powerup& p = round.scene->powerup(0);
    // Ten ticks of 1/40 second give 0.25 only if a power-up already grows in the tick that brings
    // it, here the first.
    EXPECT_NEAR(p.scale(), 0.25f, 1e-5f);
    // Fifty ticks would make 1.25, so this also checks that growth stops at full size.
    round.ticks(40);
    EXPECT_FLOAT_EQ(p.scale(), 1.0f);
    for (int i = 0; i < round.scene->activePowerups(); ++i) {
        const vec3 c = round.scene->powerup(i).colour();
        // Red falls from 1.8 to 1.0 as u goes from 0 to 1, so u can be worked back from it and
        // must then explain the other two channels. At u = 0.5 the colour is (1.4, 0.35, 0.15).
        const float u = (1.8f - c.x) / 0.8f; // the one draw behind the colour
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
        EXPECT_NEAR(c.y, 0.1f + 0.5f * u, 1e-5f);
        EXPECT_NEAR(c.z, 0.1f + 0.1f * u, 1e-5f);
    }
}

TEST(SceneManager, FindSpawnRestsABallOnTheOutsideClearOfEverySurface)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            RoundFixture round(level, seed);
            for (const float radius : {0.03f, 0.04f}) {
                vec3 position, side, direction, normal;
                round.scene->findSpawn(radius, position, side, direction, normal);
                // Measured to the nearest surface of the level, not just the one the ball rests
                // on, so a ball sunk into a neighbouring shape fails.
                const float clearance = round.clearance(position);
                EXPECT_GE(clearance, radius - 1e-4f);
                EXPECT_LE(clearance, radius + 2e-3f);
                EXPECT_NEAR(normal.length(), 1.0f, 1e-4f);
                EXPECT_NEAR(direction.length(), 1.0f, 1e-4f);
                EXPECT_NEAR(direction.dot(normal), 0.0f, 1e-4f);
                // The three axes have a fixed handedness: side is direction cross normal, not the
                // reverse.
                EXPECT_NEAR((side - direction.cross(normal)).length(), 0.0f, 1e-5f);
                // On the outside: the surface is found back along the normal.
                float t = 0.0f;
                vec3 hit, hitNormal;
                ASSERT_NE(round.scene->raycastSurfaces(ray(position, -normal), t, hit, hitNormal), nullptr);
                // The centre rests 1e-4 further out than the radius. A ball of radius 0.03 lying
                // inside the 0.8 ball would instead look through the middle to the far wall, about
                // 1.57 away.
                EXPECT_NEAR(t, radius + 1e-4f, 1e-3f);
            }
        }
    }
}

TEST(SceneManager, RaycastFindsTheNearestSurfaceOrNothing)
{
    RoundFixture round(3); // a ball pierced by three bars
    float t = 0.0f;
    vec3 point, normal;
    const Surface* hit = round.scene->raycastSurfaces(ray(vec3(0.0f, 0.0f, 5.0f), -vec3::UNIT_Z), t, point, normal);
    // The ray runs on into the ball as well, so the nearer hit has to win.
    EXPECT_EQ(hit, round.scene->surfaces()[1].get()); // the bar along z ends at 2
    EXPECT_NEAR(t, 3.0f, 1e-5f);
    EXPECT_EQ(round.scene->raycastSurfaces(ray(vec3(0.0f, 0.0f, 5.0f), vec3::UNIT_Z), t, point, normal), nullptr);
    // A miss overwrites the results, leaving an infinite distance and a NaN point, so nothing from
    // the hit before survives.
    EXPECT_TRUE(std::isinf(t));
    EXPECT_TRUE(std::isnan(point.x));
}

TEST(SceneManager, RoundIsDecidedOnlyWhenAtMostOneBodyIsLeft)
{
    RoundFixture round(0);
    Player& first = round.addPlayer();
    Player& second = round.addPlayer();
    round.ticks(1);
    EXPECT_FALSE(first.winner() || first.loser() || second.winner() || second.loser());

    // Seven parts, all at the head, give the explosion a known length.
    std::vector<PlayerPart> body(7, first.headPart());
    first.setBody(body, 0);
    first.die();
    // Losing is set by die() itself, before any tick; winning waits for the scene's tick.
    EXPECT_TRUE(first.loser());
    // Four steps of explosion: the survivor wins only once the last part is gone.
    int ticks = 0;
    while (first.hasBody()) {
        EXPECT_FALSE(second.winner());
        round.ticks(1);
        ++ticks;
    }
    // The win comes in the very tick that removes the last part, not one later.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(second.winner());
    EXPECT_FALSE(second.loser());
    // A winner that dies later keeps its win.
    second.die();
    round.ticks(1);
    EXPECT_TRUE(second.winner());
    EXPECT_FALSE(second.loser());
}

TEST(SceneManager, SingleWormWinsAtOnceAndNobodyWinsWhenAllDie)
{
    {
        RoundFixture round(1);
        Player& only = round.addPlayer();
        // With one worm the condition of at most one body holds from the start, so the first tick
        // decides.
        round.ticks(1);
        EXPECT_TRUE(only.winner());
    }
    RoundFixture round(1);
    Player& first = round.addPlayer();
    Player& second = round.addPlayer();
    first.die();
    second.die();
    // Both are dead before the scene looks, so it finds no survivor to name.
    round.ticks(1);
    EXPECT_FALSE(first.winner() || second.winner());
    EXPECT_TRUE(first.loser() && second.loser());
}
