// Minutes of play on every level with four worms steered by scripted commands:
// no worm may ever leave the level. Rounds restart when every worm is dead,
// as a player would restart them.
#include <gtest/gtest.h>

#include "roundfixture.h"
#include "scene/raydirections.h"

namespace {

constexpr int WORMS = 4;
constexpr int TICKS = 3 * 60 * 40; // three simulated minutes

// Distance from the head's centre to the ground, looked for below the head
// and along the probe's fan: an upper bound of the true distance.
float groundDistance(const SceneManager& scene, const PlayerPart& head)
{
    float best = 1e30f;
    float t = 0.0f;
    vec3 point, normal;
    if (scene.raycastSurfaces(ray(head.position, -head.normal), t, point, normal))
        best = t;
    for (const vec3& d : probeDirections())
        if (scene.raycastSurfaces(ray(head.position, d), t, point, normal) && t < best)
            best = t;
    return best;
}

} // namespace

class Simulation : public testing::TestWithParam<int> {};

TEST_P(Simulation, WormsKeepToTheLevelForMinutes)
{
    const int level = GetParam();
    uint32_t seed = 100u * static_cast<uint32_t>(level);
    auto round = std::make_unique<RoundFixture>(level, ++seed);
    for (int i = 0; i < WORMS; ++i)
        round->addPlayer();
    int rounds = 1;
    long wormTicks = 0;
    for (int tick = 0; tick < TICKS; ++tick) {
        round->scene->tick(scriptedCommands(tick, WORMS));
        bool anyAlive = false;
        for (const auto& worm : round->scene->players()) {
            if (worm->state() == DEAD)
                continue;
            anyAlive = true;
            ++wormTicks;
            // Resting on the ground: the gap under the ball stays below one ball radius.
            const float distance = groundDistance(*round->scene, worm->headPart());
            ASSERT_LE(distance, 2.0f * Player::BALL_RADIUS)
                << "worm " << worm->index() << " tick " << tick << " round " << rounds;
            ASSERT_GE(distance, Player::BALL_RADIUS - 0.005f)
                << "worm " << worm->index() << " tick " << tick << " round " << rounds;
        }
        if (!anyAlive) {
            round = std::make_unique<RoundFixture>(level, ++seed);
            for (int i = 0; i < WORMS; ++i)
                round->addPlayer();
            ++rounds;
        }
    }
    // At least one living worm on average over the whole time.
    EXPECT_GT(wormTicks, static_cast<long>(TICKS));
    std::printf("level %d: %d rounds, %ld worm-ticks checked\n", level, rounds, wormTicks);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Simulation, testing::Range(0, LEVEL_COUNT));
