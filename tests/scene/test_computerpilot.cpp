// Computer worms: the keys a computer pilot presses in small hand-made
// scenes on the flat top of the disc level, and the rules a computer worm
// moves by, step for step the same as a human's holding the same keys.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "res/settings.h"
#include "roundfixture.h"
#include "scene/computerpilot.h"
#include "scene/powerup.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"

namespace {

constexpr int DISC = 1;

// On the disc's top, near its middle, heading along +x. The side is -y, and
// a left turn swings the heading towards the side.
const vec3 HEAD(0.0f, 0.0f, 0.2f + Player::CLEARANCE);
const vec3 FORWARD = vec3::UNIT_X;
const vec3 SIDE = -vec3::UNIT_Y;
const vec3 LEFT = SIDE;

PlayerPart partAt(float ahead, float left)
{
    return PlayerPart(HEAD + FORWARD * ahead + LEFT * left, SIDE, vec3::UNIT_Z, FORWARD);
}

// A worm of `length` parts trailing straight behind the head.
std::vector<PlayerPart> trail(int length)
{
    std::vector<PlayerPart> body;
    for (int j = 0; j < length; ++j)
        body.push_back(partAt(-0.02f * j, 0.0f));
    return body;
}

// A row of balls across the way, `ahead` in front, from `fromLeft` to `toLeft`.
std::vector<PlayerPart> wallAcross(float ahead, float fromLeft, float toLeft)
{
    std::vector<PlayerPart> wall;
    for (float left = fromLeft; left <= toLeft + 1e-4f; left += 0.03f)
        wall.push_back(partAt(ahead, left));
    return wall;
}

struct Scene {
    const char* name;
    std::function<void(RoundFixture&, Player& worm)> build;
    int expected; // -1 left, 0 straight on, +1 right
};

} // namespace

TEST(ComputerPilot, SteersForFoodAndAwayFromBodies)
{
    auto food = [](float ahead, float left) {
        return [=](RoundFixture& round, Player& worm) {
            worm.setBody(trail(20), 0);
            const PlayerPart p = partAt(ahead, left);
            round.scene->activatePowerup(p.position, p.normal, p.forward, p.side);
        };
    };
    // Another worm's body laid out as a wall ahead.
    auto wall = [](float fromLeft, float toLeft) {
        return [=](RoundFixture& round, Player& worm) {
            worm.setBody(trail(20), 0);
            round.addPlayer().setBody(wallAcross(0.3f, fromLeft, toLeft), 0);
        };
    };
    const Scene scenes[] = {
        {"open ground, no food: straight on", [](RoundFixture&, Player& worm) { worm.setBody(trail(20), 0); }, 0},
        {"food straight ahead", food(0.3f, 0.0f), 0},
        {"food to the left", food(0.1f, 0.15f), -1},
        {"food to the right", food(0.1f, -0.15f), 1},
        {"a wall ahead reaching far to the left", wall(-0.05f, 0.8f), 1},
        {"a wall ahead reaching far to the right", wall(-0.8f, 0.05f), -1},
        {"food behind a wall: the wall wins", [](RoundFixture& round, Player& worm) {
             worm.setBody(trail(20), 0);
             round.addPlayer().setBody(wallAcross(0.3f, -0.8f, 0.05f), 0);
             const PlayerPart p = partAt(0.45f, 0.0f);
             round.scene->activatePowerup(p.position, p.normal, p.forward, p.side);
         }, -1},
        {"its own body as the wall", [](RoundFixture&, Player& worm) {
             // The first parts trail behind; the ones that can kill lie ahead,
             // and stay there while the worm grows.
             std::vector<PlayerPart> body = trail(Player::SELF_SKIP);
             for (const PlayerPart& p : wallAcross(0.3f, -0.05f, 0.8f))
                 body.push_back(p);
             worm.setBody(body, 40);
         }, 1},
        {"its own body right ahead that the tail takes away in time", [](RoundFixture&, Player& worm) {
             // Twelve parts without growth: each is gone before it is old
             // enough to kill, however the worm turns.
             std::vector<PlayerPart> body{partAt(0.0f, 0.0f)};
             for (const PlayerPart& p : wallAcross(0.1f, -0.15f, 0.15f))
                 body.push_back(p);
             EXPECT_EQ(body.size(), static_cast<size_t>(Player::SELF_SKIP));
             worm.setBody(body, 0);
         }, 0},
    };
    for (const Scene& s : scenes) {
        for (int computer = 0; computer < settings::MAX_COMPUTERS; ++computer) {
            SCOPED_TRACE(std::string(s.name) + ", computer " + std::to_string(computer));
            RoundFixture round(DISC);
            Player& worm = round.addPlayer();
            s.build(round, worm);
            ComputerPilot pilot(*round.scene, ComputerPilot::temperOf(computer));
            EXPECT_EQ(pilot.decide(worm), s.expected);
        }
    }
}

// A whole round of a computer worm alone: it keeps clear of its own growing
// body for a simulated minute and eats on the way.
TEST(ComputerPilot, SurvivesAndEatsAloneOnEveryLevel)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RoundFixture round(level, 7);
        Player& worm = round.addComputer(std::make_unique<ComputerPilot>(*round.scene, ComputerPilot::temperOf(2)));
        int eaten = 0;
        int tick = 0;
        for (; tick < 60 * 40 && worm.state() == ALIVE; ++tick) {
            const int before = round.scene->activePowerups();
            round.ticks(1);
            eaten += round.scene->activePowerups() < before ? 1 : 0;
        }
        EXPECT_EQ(worm.state(), ALIVE) << "died after " << tick * Player::STEP << " s at length " << worm.length();
        EXPECT_GT(eaten, 5);
    }
}

namespace {

// Presses what it is told, and counts how often it was asked.
class ScriptedPilot : public Pilot {
public:
    explicit ScriptedPilot(std::function<int(int)> script) : script_(std::move(script)) {}
    int decide(const Player&) override { return script_(asked_++); }

private:
    std::function<int(int)> script_;
    int asked_ = 0;
};

int script(int frame)
{
    const int t = frame % 97;
    return t < 20 ? -1 : (t >= 50 && t < 70 ? 1 : 0);
}

} // namespace

// Same seeds, same level: a worm held by a pilot and one steered by a
// person's commands to the same effect take the same steps, eat the same food and die the
// same death, to the last bit.
TEST(ComputerPilot, AComputerWormMovesByTheHumanRules)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RoundFixture human(level, 11), computer(level, 11);
        Player& h = human.addPlayer();
        Player& c = computer.addComputer(std::make_unique<ScriptedPilot>(script));
        // A still second worm to run into.
        human.addPlayer().setBody(wallAcross(0.0f, 0.0f, 0.0f), 0);
        computer.addPlayer().setBody(wallAcross(0.0f, 0.0f, 0.0f), 0);
        int frame = 0;
        for (; frame < 20000 && h.state() == ALIVE; ++frame) {
            TickCommands commands{};
            commands[0] = SteeringCommand::fromInput(script(frame));
            human.scene->tick(commands);
            computer.scene->tick(TickCommands{});
            ASSERT_EQ(h.length(), c.length()) << "frame " << frame;
            ASSERT_EQ(h.growth(), c.growth()) << "frame " << frame;
            ASSERT_EQ(h.stepLength(), c.stepLength()) << "frame " << frame;
            ASSERT_EQ(h.steer(), c.steer()) << "frame " << frame;
            ASSERT_EQ(h.headPart().position, c.headPart().position) << "frame " << frame;
            ASSERT_EQ(h.state(), c.state()) << "frame " << frame;
            ASSERT_EQ(human.scene->activePowerups(), computer.scene->activePowerups()) << "frame " << frame;
        }
        EXPECT_GT(frame, 100);
        EXPECT_TRUE(c.isComputer());
        EXPECT_FALSE(h.isComputer());
    }
}

// Normal computers are the ones the game always had: a round of one person
// and three computers ends in the state it did before skills existed (the
// hashes were taken from that build), so classic rounds and their replays
// are unchanged. Easy and hard computers play it otherwise.
TEST(ComputerPilot, NormalSkillPlaysAsBeforeAndTheOthersDoNot)
{
    const uint64_t before[LEVEL_COUNT] = {0x93864d4b4b62ff21ull, 0xb7fa45020c44db10ull, 0x9c5519da47136d98ull,
                                          0x64bac6ac7660f72bull};
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Replay replay;
        replay.level = level;
        replay.seed = 4242u + static_cast<uint32_t>(level);
        replay.people = 1;
        replay.computers = 3;
        for (int t = 0; t < 1200; ++t) {
            TickCommands c{};
            c[0] = SteeringCommand::fromInput((t / 30) % 3 - 1);
            replay.ticks.push_back(Replay::pack(c));
        }
        EXPECT_EQ(replayFinalHash(replay), before[level]);
        for (int skill : {0, 2}) {
            replay.skill = skill;
            EXPECT_NE(replayFinalHash(replay), before[level]) << "skill " << skill;
        }
    }
}

// Each skill plays a round the same way twice, and no two skills play it
// alike: the pilots keep no state between rounds that is not the round's.
TEST(ComputerPilot, EachSkillIsDeterministicAndItsOwn)
{
    Replay replay;
    replay.level = 3;
    replay.seed = 99u;
    replay.people = 1;
    replay.computers = 2;
    replay.ticks.assign(1600, Replay::pack(TickCommands{}));
    uint64_t hashes[SKILL_COUNT];
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        replay.skill = skill;
        hashes[skill] = replayFinalHash(replay);
        EXPECT_EQ(replayFinalHash(replay), hashes[skill]) << "skill " << skill;
    }
    EXPECT_NE(hashes[0], hashes[1]);
    EXPECT_NE(hashes[2], hashes[1]);
    EXPECT_NE(hashes[0], hashes[2]);
}
