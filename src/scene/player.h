// One worm: a chain of balls crawling over the outside of the level, steered
// each tick by a command (a person's keys, turned into a command outside the
// round) or by a computer pilot that decides the same commands under the
// same rules. It moves one fixed 0.025 s step a tick, laying a new ball ahead of its head each step and dropping
// its tail unless it is growing; it grows by eating power-ups, dies when its
// head touches a living body (its own from the 12th part on), and then
// explodes from both ends. It has no look of its own: the round's drawing
// reads its parts, state and colour (scene/playerdrawing.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/steeringcommand.h"
#include "math/random.h"
#include "scene/gameobject.h"
#include "scene/playerpart.h"

enum PlayerState { ALIVE = 0, DEAD = 1 };

class Player;

// Who steers a worm when no person does. Asked once a tick, before the
// worm's step.
class Pilot {
public:
    virtual ~Pilot() = default;
    // -1 turn left, +1 turn right, 0 straight on.
    virtual int decide(const Player& worm) = 0;
};

class Player : public GameObject {
public:
    static constexpr double STEP = 0.025; // seconds per fixed step: one tick of the round
    static constexpr float BALL_RADIUS = 0.04f;
    static constexpr float BUMP_RADIUS = 0.022f; // the two bumps on the head
    static constexpr float EYE_RADIUS = 0.02f;
    static constexpr float PUPIL_RADIUS = 0.013f;
    static constexpr int RING_SIZE = 2048;
    // A full ring could not be told from an empty one: growth stops here.
    static constexpr int MAX_PARTS = RING_SIZE - 1;
    static constexpr int SELF_SKIP = 12; // own parts this close behind the head cannot kill
    static constexpr float TURN_PER_STEP = 0.15f; // radians of heading per step with a key held
    static constexpr float CRUISE_STEP_LENGTH = 0.02f;
    static constexpr float TURNING_STEP_LENGTH = 0.013f;
    static constexpr float BOOSTED_STEP_LENGTH = 0.036f; // right after eating
    static constexpr float CLEARANCE = 0.0401f;          // the head's least distance to a surface
    static constexpr float BODY_HIT_DISTANCE = 0.08f;    // head centre to part centre
    static constexpr float POWERUP_REACH = 0.07f;        // head centre to power-up centre
    static constexpr float INITIAL_STEP_LENGTH = 0.01f;  // a new worm's first pace

    // Places the worm on a free spot of the level (other worms and power-ups
    // are not avoided) with one part and 4 steps of growth to come. Steered
    // by the commands of worm `index` and drawn in player `index`'s colour.
    Player(SceneManager* sceneManager, int index);
    // The step length after one more step, turning (a key held) or not: it
    // relaxes towards the turning or the cruising length.
    static float relaxedStepLength(float stepLength, bool turning);
    // Swings a heading and its side within their plane for one step of the
    // given input (-1 left .. +1 right).
    static void turnHeading(float input, vec3& forward, vec3& side);

    // The same worm steered by a pilot instead of keys, in its own colour.
    Player(SceneManager* sceneManager, int index, std::unique_ptr<Pilot> pilot, vec3 colour);
    ~Player() override;

    mat4 modelMatrix() const override { return mat4::IDENTITY; }
    mat4 inverseModelMatrix() const override { return mat4::IDENTITY; }
    // Worms are never hit by rays.
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override;
    void updateBounds() override {}

    // One tick: a step steered by the command (a pilot decides instead when
    // the worm has one), or one step of the explosion once dead. A GONE
    // command kills the worm on the spot.
    void tick(SteeringCommand command);
    // Eating and deaths; called for every worm after all of them moved.
    void collide();
    void die();

    PlayerState state() const { return state_; }
    int index() const { return index_; }
    bool winner() const { return winner_; }
    bool loser() const { return loser_; }
    void setWinner() { winner_ = true; }
    void setLoser() { loser_ = true; }
    int length() const { return (tail_ - head_ + RING_SIZE) % RING_SIZE; }
    bool hasBody() const { return tail_ != head_; }
    // j-th part behind the head (0 = head), j < length().
    const PlayerPart& part(int j) const { return parts_[static_cast<size_t>((head_ + j) % RING_SIZE)]; }
    const PlayerPart& headPart() const { return part(0); }
    float stepLength() const { return stepLength_; }
    int growth() const { return growth_; }
    float steer() const { return steer_; }
    vec3 colour() const { return colour_; }
    // The colour its sparks fly in as it falls apart: its own, unless this
    // machine shows the worms in another palette. Look only: the sparks
    // take no part in the round's state and draw the same random numbers.
    void setSparkColour(vec3 colour) { sparkColour_ = colour; }
    bool isComputer() const { return pilot_ != nullptr; }
    // The command the last step was steered by.
    SteeringCommand command() const { return command_; }
    // The generator's state, for the round's state hash.
    uint32_t randomState() const { return rng_.peek(); }

    // Replaces the body (head first) and the pending growth: lets a test lay
    // out a worm in a chosen shape; fair starts move a new worm with it.
    void setBody(const std::vector<PlayerPart>& body, int growth);
    // Where a new worm's head would go over `steps` ticks straight on from
    // `start` over the level as it is (other worms and power-ups ignored),
    // at a new worm's pace, step by step as the worm itself would; changes
    // nothing.
    std::vector<vec3> straightRun(const PlayerPart& start, int steps) const;

private:
    void step();
    bool searchFan(const PlayerPart& head, vec3 forward, float stepLength, PlayerPart& next) const;
    // The step from head along forward (turned already) of the given length.
    PlayerPart nextPart(const PlayerPart& head, vec3 forward, vec3 side, float stepLength) const;
    bool probe(vec3 point, vec3& normal) const;
    void explode();
    void eat(int powerupIndex);
    void burst(vec3 position, vec3 colour, int count);
    void pushHead(const PlayerPart& part);
    PlayerPart popHead();
    PlayerPart popTail();

    PlayerState state_ = ALIVE;
    int index_ = 0;
    int growth_ = 4;
    float steer_ = 0.0f;
    float stepLength_ = INITIAL_STEP_LENGTH;
    std::vector<PlayerPart> parts_; // ring of RING_SIZE, body = [head_, tail_)
    int head_ = 0;
    int tail_ = 0;
    bool winner_ = false;
    bool loser_ = false;
    Random rng_;
    vec3 colour_;
    vec3 sparkColour_;
    std::unique_ptr<Pilot> pilot_; // nullptr: the commands of the tick steer
    SteeringCommand command_;      // the command of the current step
};

// Parts of growth a worm of the given body length gets from one power-up.
int growthBonus(int bodyLength);
