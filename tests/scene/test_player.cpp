// The worm: growth, step length and steering, eating, deaths and the
// explosion, tick by tick on real levels without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "roundfixture.h"
#include "scene/powerup.h"

namespace {

// A straight body along x far from everything, head first, at the given spot.
std::vector<PlayerPart> straightBody(vec3 head, int length)
{
    std::vector<PlayerPart> body;
    for (int j = 0; j < length; ++j)
        body.emplace_back(head + vec3(0.02f * j, 0.0f, 0.0f), vec3::UNIT_Y, vec3::UNIT_Z, -vec3::UNIT_X);
    return body;
}

} // namespace

TEST(Player, GrowsFromOnePartToFiveAndHolds)
{
    RoundFixture round(0);
    Player& worm = round.addPlayer();
    EXPECT_EQ(worm.length(), 1);
    for (int step = 1; step <= 40; ++step) {
        worm.tick(SteeringCommand::none());
        ASSERT_EQ(worm.length(), std::min(1 + step, 5)) << "after step " << step;
    }
    EXPECT_EQ(worm.growth(), 0);
}

struct StepLengthCase {
    const char* name;
    bool left;
    bool right;
    float afterOne;  // step length after one step from 0.01
    float settled;   // where it relaxes to
    bool turns;
};

TEST(Player, StepLengthRelaxesTowardsCruiseOrTurningSpeed)
{
    const float cruise = 0.01f + 0.01f * (1.0f - std::exp(-0.25f));
    const float turning = 0.01f + 0.003f * (1.0f - std::exp(-0.375f));
    const StepLengthCase cases[] = {
        {"no key", false, false, cruise, 0.02f, false},
        {"left", true, false, turning, 0.013f, true},
        {"right", false, true, turning, 0.013f, true},
        {"both", true, true, turning, 0.013f, false},
    };
    for (const StepLengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture round(0);
        Player& worm = round.addPlayer();
        const SteeringCommand command = SteeringCommand::keys(c.left, c.right);
        const PlayerPart before = worm.headPart();
        worm.tick(command);
        EXPECT_NEAR(worm.stepLength(), c.afterOne, 1e-6f);
        // A turn swings the heading by 0.15 rad within the tangent plane.
        const float sideways = worm.headPart().forward.dot(before.side);
        if (c.turns)
            EXPECT_NEAR(std::fabs(sideways), std::sin(0.15f), 0.02f);
        else
            EXPECT_NEAR(sideways, 0.0f, 0.01f);
        for (int i = 0; i < 60; ++i)
            worm.tick(command);
        EXPECT_NEAR(worm.stepLength(), c.settled, 1e-5f);
    }
    EXPECT_NEAR(cruise, 0.01221f, 1e-5f);
}

TEST(Player, LeftTurnsTowardsSideAndRightAway)
{
    for (int direction : {-1, 1}) {
        RoundFixture round(0);
        Player& worm = round.addPlayer();
        const PlayerPart before = worm.headPart();
        worm.tick(SteeringCommand::fromInput(direction));
        // Left (-1) turns towards +side, which the mirrored view shows on the left.
        EXPECT_GT(worm.headPart().forward.dot(before.side) * -direction, 0.1f);
    }
}

TEST(Player, BodyIsCappedAt2047Parts)
{
    RoundFixture round(0);
    Player& worm = round.addPlayer();
    std::vector<PlayerPart> body(Player::MAX_PARTS - 1, worm.headPart());
    worm.setBody(body, 5);
    worm.tick(SteeringCommand::none());
    EXPECT_EQ(worm.length(), Player::MAX_PARTS);
    worm.tick(SteeringCommand::none());
    worm.tick(SteeringCommand::none());
    EXPECT_EQ(worm.length(), Player::MAX_PARTS);
    EXPECT_TRUE(worm.hasBody());
}

TEST(Player, GrowthBonusTable)
{
    const int table[][2] = {{0, 4},   {9, 4},   {10, 6},  {12, 6},  {13, 3},  {15, 3},   {16, 8},
                            {26, 8},  {27, 10}, {41, 10}, {42, 12}, {63, 12}, {64, 14}, {2047, 14}};
    for (const auto& row : table)
        EXPECT_EQ(growthBonus(row[0]), row[1]) << "length " << row[0];
}

TEST(Player, EatingEveryPowerupInReachGrowsBoostsAndBursts)
{
    for (const int length : {10, 14}) {
        SCOPED_TRACE(length);
        RoundFixture round(0);
        Player& worm = round.addPlayer();
        const vec3 head(0.0f, 0.0f, 0.84f);
        worm.setBody(straightBody(head, length), 0);
        const vec3 n = vec3::UNIT_Z;
        round.scene->activatePowerup(head + vec3(0.5f, 0.0f, 0.0f), n, vec3::UNIT_X, vec3::UNIT_Y); // out of reach
        round.scene->activatePowerup(head + vec3(0.0f, 0.06f, 0.0f), n, vec3::UNIT_X, vec3::UNIT_Y);
        round.scene->activatePowerup(head + vec3(0.0f, -0.069f, 0.0f), n, vec3::UNIT_X, vec3::UNIT_Y);
        const vec3 farPosition = round.scene->powerup(0).position();

        worm.collide();

        // Both in reach are eaten (the last one moved into the eaten slot
        // and was looked at again); the far one stays, first in the pool.
        ASSERT_EQ(round.scene->activePowerups(), 1);
        EXPECT_EQ(round.scene->powerup(0).position(), farPosition);
        EXPECT_FALSE(round.scene->powerup(1).isActive());
        EXPECT_FALSE(round.scene->powerup(2).isActive());
        EXPECT_EQ(worm.growth(), 2 * growthBonus(length));
        EXPECT_FLOAT_EQ(worm.stepLength(), 0.036f);
        // Two bursts of 120..179 sparks, both below half capacity: all kept.
        EXPECT_GE(round.scene->particles().count(), 240);
        EXPECT_LE(round.scene->particles().count(), 358);
        EXPECT_EQ(worm.state(), ALIVE);
    }
}

TEST(Player, SelfCollisionFromTheTwelfthPartBehindTheHead)
{
    struct Case {
        int touchingPart;
        bool dies;
    };
    // The first eleven parts behind the head never kill; odd parts are not tested on their own.
    const Case cases[] = {{1, false}, {2, false}, {10, false}, {11, false}, {12, true}, {13, false}, {14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchingPart);
        RoundFixture round(0);
        Player& worm = round.addPlayer();
        const vec3 head(0.0f, 0.0f, 0.84f);
        std::vector<PlayerPart> body = straightBody(head, 20);
        for (int j = 1; j < 20; ++j) // spread out, far from the head
            body[static_cast<size_t>(j)].position = head + vec3(0.3f + 0.2f * j, 0.0f, 0.0f);
        body[static_cast<size_t>(c.touchingPart)].position = head + vec3(0.0f, 0.079f, 0.0f);
        worm.setBody(body, 0);
        worm.collide();
        EXPECT_EQ(worm.state() == DEAD, c.dies);
        EXPECT_EQ(worm.loser(), c.dies);
    }
}

TEST(Player, HeadToHeadInTheSameTickKillsOnlyTheEarlierWorm)
{
    RoundFixture round(0);
    Player& first = round.addPlayer();
    Player& second = round.addPlayer();
    // Both heads on the same spot with the same heading: they move alike,
    // and all movement happens before any collision is tested.
    second.setBody({first.headPart()}, 4);
    round.scene->tick(TickCommands{});
    EXPECT_EQ(first.state(), DEAD);
    EXPECT_EQ(second.state(), ALIVE);
}

TEST(Player, DeadBodyExplodesFromBothEnds)
{
    RoundFixture round(0);
    Player& worm = round.addPlayer();
    worm.setBody(straightBody(vec3(0.0f, 0.0f, 0.84f), 7), 0);
    worm.die();
    const int expected[] = {5, 3, 1, 0, 0};
    for (int step = 0; step < 5; ++step) {
        worm.tick(SteeringCommand::none());
        EXPECT_EQ(worm.length(), expected[step]) << "after step " << step + 1;
    }
    // Seven bursts of 10..29 sparks.
    EXPECT_GE(round.scene->particles().count(), 70);
    EXPECT_LE(round.scene->particles().count(), 7 * 29);
    // A dead worm neither eats nor dies again, and no longer counts as a body.
    worm.collide();
    EXPECT_EQ(worm.state(), DEAD);
}

// A machine showing the worms in the colour-blind safe palette sees their
// sparks in it too; the round itself is not touched.
TEST(Player, SparksTakeTheShownColourAndLeaveTheRoundAlone)
{
    const vec3 shown(1.0f, 0.0f, 0.5f);
    RoundFixture standard(0), other(0);
    Player& a = standard.addPlayer();
    Player& b = other.addPlayer();
    b.setSparkColour(shown);
    for (Player* worm : {&a, &b}) {
        worm->setBody(straightBody(vec3(0.0f, 0.0f, 0.84f), 7), 0);
        worm->die();
    }
    standard.ticks(3);
    other.ticks(3);
    EXPECT_EQ(standard.scene->stateHash(), other.scene->stateHash());
    const ParticleSystem& sa = standard.scene->particles();
    const ParticleSystem& sb = other.scene->particles();
    ASSERT_GT(sb.count(), 0);
    ASSERT_EQ(sa.count(), sb.count());
    for (int i = 0; i < sb.count(); ++i) {
        EXPECT_EQ(sa.particle(i).position, sb.particle(i).position);
        EXPECT_EQ(sb.particle(i).colour, shown * 1.2f);
        EXPECT_EQ(sa.particle(i).colour, a.colour() * 1.2f);
    }
}

TEST(Player, WormsAreNeverHitByRays)
{
    RoundFixture round(0);
    Player& worm = round.addPlayer();
    float t = 0.0f;
    vec3 p, n;
    EXPECT_FALSE(worm.intersect(ray(vec3(0.0f, 0.0f, 5.0f), -vec3::UNIT_Z), t, p, n));
    EXPECT_TRUE(std::isnan(t));
}

// A person who leaves a networked game: the worm dies where it is, at that
// tick on every machine, and explodes like any dead worm.
TEST(Player, AGoneCommandKillsTheWormWhereItIs)
{
    RoundFixture round(0);
    Player& leaving = round.addPlayer();
    Player& staying = round.addPlayer();
    round.ticks(8);
    const vec3 where = leaving.headPart().position;
    const int length = leaving.length();
    TickCommands commands{};
    commands[0] = SteeringCommand::gone();
    round.scene->tick(commands);
    EXPECT_EQ(leaving.state(), DEAD);
    EXPECT_TRUE(leaving.loser());
    EXPECT_EQ(leaving.headPart().position, where);
    EXPECT_EQ(leaving.length(), length);
    EXPECT_EQ(staying.state(), ALIVE);
    round.ticks(length);
    EXPECT_FALSE(leaving.hasBody());
    EXPECT_TRUE(staying.winner());
}
