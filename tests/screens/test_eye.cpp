// The decor's eyes and creatures: where a pupil looks, how tracking fades in
// and out, how paired eyes move as one, and the random drift's exact steps.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/gamecontext.h"
#include "screens/eye.h"
#include "screens/monster.h"

namespace {

class EyeTest : public ::testing::Test {
protected:
    EyeTest() : context(600, 800, nullptr, nullptr, nullptr, box2(0, 0, 800, 600), nullptr)
    {
        context.setMousePosition(vec2(0.0f, 0.0f));
    }
    GameContext context;
};

TEST_F(EyeTest, TrackingPupilLooksTowardsThePointerWithinReach)
{
    Eye eye(context, vec2(0.5f, 0.0f), 0.1f, nullptr);
    // Far pointer: the pupil stops 0.3 x size from the centre, on its line.
    context.setMousePosition(vec2(4.5f, 3.0f));
    vec2 p = eye.pupilCentre(vec2(0.0f, 0.0f), vec2(1.0f, 1.0f));
    EXPECT_NEAR((p - vec2(0.5f, 0.0f)).length(), 0.03f, 1e-6f);
    EXPECT_NEAR(p.x - 0.5f, 0.03f * 0.8f, 1e-6f);
    EXPECT_NEAR(p.y, 0.03f * 0.6f, 1e-6f);

    // Near pointer: 5 % of the way.
    context.setMousePosition(vec2(0.5f, 0.4f));
    p = eye.pupilCentre(vec2(0.0f, 0.0f), vec2(1.0f, 1.0f));
    EXPECT_NEAR(p.y, 0.02f, 1e-6f);

    // Offset and scale place the eye's own units: centre (0.5*2+1, 0*3-1).
    context.setMousePosition(vec2(2.0f, -1.0f));
    p = eye.pupilCentre(vec2(1.0f, -1.0f), vec2(2.0f, 3.0f));
    EXPECT_NEAR(p.x, 2.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);
}

TEST_F(EyeTest, TrackingTogglesAfterTheDelayAndFadesWithTimeConstantOf40thSecond)
{
    Eye eye(context, vec2(0.0f, 0.0f), 0.1f, nullptr);
    EXPECT_TRUE(eye.tracking());
    EXPECT_FLOAT_EQ(eye.trackingAmount(), 1.0f);
    EXPECT_GE(eye.timer(), 0.5);
    EXPECT_LE(eye.timer(), 6.5);

    int steps = 0;
    while (eye.tracking() && steps < 1000) {
        eye.update(0.01);
        ++steps;
    }
    ASSERT_FALSE(eye.tracking());
    EXPECT_NEAR(eye.trackingAmount(), std::exp(-0.4f), 1e-5f);
    EXPECT_GE(eye.timer(), 0.5);
    eye.update(0.01);
    EXPECT_NEAR(eye.trackingAmount(), std::exp(-0.8f), 1e-5f);

    // The next toggle is at least 0.5 s away: 0.2 s more bring the pupil
    // back to its centre (plus the wander), whatever the pointer does.
    for (int i = 0; i < 20; ++i)
        eye.update(0.01);
    ASSERT_FALSE(eye.tracking());
    EXPECT_NEAR(eye.trackingAmount(), std::exp(-8.8f), 1e-5f);
    context.setMousePosition(vec2(9.0f, 9.0f));
    const vec2 p = eye.pupilCentre(vec2(0.0f, 0.0f), vec2(1.0f, 1.0f));
    EXPECT_LT((p - eye.wander() * 0.1f).length(), 1e-4f);
}

TEST_F(EyeTest, WanderStepsExactlyAndZeroTimeStillDrawsSixNumbers)
{
    Eye eye(context, vec2(0.0f, 0.0f), 0.1f, nullptr);
    eye.seed(1234u);
    // Seeding replays the first delay too, whatever the eye drew when made.
    Random first(1234u);
    const double u = first.uniform();
    EXPECT_DOUBLE_EQ(eye.timer(), 6.0 * u * u + 0.5);
    eye.update(0.0);
    EXPECT_EQ(eye.wander(), vec2(0.0f, 0.0f));
    EXPECT_EQ(eye.wanderVelocity(), vec2(0.0f, 0.0f));

    eye.update(0.01);
    Random replay(1234u);
    replay.uniform(); // the first delay, drawn when seeded
    bellPair(replay); // the six draws of the zero-length step
    const vec2 g = bellPair(replay);
    const float damping = std::exp(-0.6f);
    const vec2 velocity = g * (20.0f * 0.01f);
    EXPECT_NEAR(eye.wanderVelocity().x, velocity.x * damping, 1e-6f);
    EXPECT_NEAR(eye.wanderVelocity().y, velocity.y * damping, 1e-6f);
    EXPECT_NEAR(eye.wander().x, velocity.x * 0.01f * damping, 1e-7f);
    EXPECT_NEAR(eye.wander().y, velocity.y * 0.01f * damping, 1e-7f);
}

TEST_F(EyeTest, BellPairStaysWithinMinusOneToOne)
{
    Random random(7u);
    for (int i = 0; i < 1000; ++i) {
        const vec2 g = bellPair(random);
        EXPECT_GE(g.x, -1.0f);
        EXPECT_LE(g.x, 1.0f);
        EXPECT_GE(g.y, -1.0f);
        EXPECT_LE(g.y, 1.0f);
    }
}

TEST_F(EyeTest, PartneredEyeTurnsAndShakesWithItsPartner)
{
    Eye first(context, vec2(0.0f, 0.0f), 0.1f, nullptr);
    Eye second(context, vec2(1.0f, 0.0f), 0.2f, &first);
    first.seed(99u);
    second.seed(5u);
    // Let the first one stop tracking and drift; the second keeps its own state.
    for (int i = 0; i < 800 && first.tracking(); ++i)
        first.update(0.01);
    ASSERT_FALSE(first.tracking());
    first.update(0.001);
    ASSERT_TRUE(second.tracking());

    context.setMousePosition(vec2(1.0f, 0.5f));
    const vec2 p = second.pupilCentre(vec2(0.0f, 0.0f), vec2(1.0f, 1.0f));
    const vec2 expected = vec2(1.0f, 0.0f) + vec2(0.0f, 0.5f) * (0.05f * first.trackingAmount()) + first.wander() * 0.2f;
    EXPECT_NEAR(p.x, expected.x, 1e-6f);
    EXPECT_NEAR(p.y, expected.y, 1e-6f);
    EXPECT_NE(first.wander(), vec2(0.0f, 0.0f));
}

TEST_F(EyeTest, MonstersCarryTheirPairOfEyes)
{
    struct Case {
        Monster::Which which;
        vec2 first, second;
        float size;
    };
    const Case cases[] = {
        {Monster::LEFT, vec2(-0.098f, 0.9f), vec2(0.77f, 0.555f), 0.0495f},
        {Monster::BOTTOM, vec2(-0.185f, 0.405f), vec2(-0.29f, 0.5f), 0.088f},
        {Monster::RIGHT, vec2(-0.682f, 0.255f), vec2(-0.63f, 0.03f), 0.11f},
    };
    for (const Case& c : cases) {
        Monster monster(context, c.which, nullptr, vec2(0.0f, 0.0f), 0.5f);
        ASSERT_EQ(monster.eyeCount(), 2);
        EXPECT_EQ(monster.eye(0).position(), c.first);
        EXPECT_EQ(monster.eye(1).position(), c.second);
        EXPECT_FLOAT_EQ(monster.eye(1).size(), c.size);
        EXPECT_EQ(monster.eye(0).partner(), nullptr);
        EXPECT_EQ(monster.eye(1).partner(), &monster.eye(0));
    }
}

TEST_F(EyeTest, MonsterDriftsSlowlyAroundItsHome)
{
    Monster monster(context, Monster::BOTTOM, nullptr, vec2(-0.1f, -0.7f), 0.4f);
    monster.seed(42u);
    monster.update(0.5f);
    Random replay(42u);
    const vec2 velocity = bellPair(replay) * (0.2f * 0.5f);
    const float damping = std::exp(-1.0f);
    EXPECT_NEAR(monster.wanderVelocity().x, velocity.x * damping, 1e-6f);
    EXPECT_NEAR(monster.wander().y, velocity.y * 0.5f * damping, 1e-6f);
    EXPECT_NEAR(monster.centre().x, -0.1f + monster.wander().x, 1e-7f);

    // The drift stays small: a minute of frames never carries it far.
    for (int i = 0; i < 3600; ++i)
        monster.update(1.0f / 60.0f);
    EXPECT_LT(monster.wander().length(), 0.05f);
}

} // namespace
