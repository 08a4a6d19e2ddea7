/*
 * Moves one worm over the level and handles its eating, death and falling apart. Each tick of a
 * living worm turns the heading, searches for a place for the next ball by casting rays at the
 * surfaces, pushes it onto the front of a ring buffer and drops the tail unless growth is pending.
 * collide() then compares the new head with power-ups and living bodies, so it belongs after the
 * movement of all worms. Once dead, a worm loses balls on each tick instead of stepping. Its
 * random draws come from its own generator, whose state is exposed for the round's hash, so their
 * number and order matter.
 */
#include "scene/player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "math/common.h"
#include "scene/powerup.h"
#include "scene/raydirections.h"
#include "scene/raymiss.h"
#include "scene/scenemanager.h"
#include "scene/wormcolours.h"

namespace {

constexpr float TURN_PER_STEP = Player::TURN_PER_STEP;
constexpr float CRUISE_STEP_LENGTH = Player::CRUISE_STEP_LENGTH;
constexpr float TURNING_STEP_LENGTH = Player::TURNING_STEP_LENGTH;
constexpr float BOOSTED_STEP_LENGTH = Player::BOOSTED_STEP_LENGTH;
constexpr float CLEARANCE = Player::CLEARANCE;
constexpr float BODY_HIT_SQUARED = Player::BODY_HIT_DISTANCE * Player::BODY_HIT_DISTANCE;
constexpr float POWERUP_REACH_SQUARED = Player::POWERUP_REACH * Player::POWERUP_REACH;
constexpr double EXPLODE_SOUND_CHANCE = 0.2;
constexpr int FAN_DIRECTIONS = 64;

// The fan of headings a step tries, from almost straight into the surface
// (k = 0) to almost straight away from it (k = 63); the first that fits wins,
// which makes the worm hug the surface.
struct Fan {
    float cosine[FAN_DIRECTIONS];
    float sine[FAN_DIRECTIONS];
    Fan()
    {
        for (int k = 0; k < FAN_DIRECTIONS; ++k) {
            // The angle runs from -0.499 pi to +0.499 pi in steps of about 2.9 degrees. Stopping
            // short of a right angle leaves every heading a small forward part.
            const double theta = (k * 0.998 / 63.0 - 0.499) * scalar::PI;
            cosine[k] = static_cast<float>(std::cos(theta));
            sine[k] = static_cast<float>(std::sin(theta));
        }
    }
};
const Fan& fan()
{
    static const Fan table;
    return table;
}

// How far the smoothed steering (the pupils' look) moves towards the
// command in one step.
const float STEER_RELAX = 1.0f - static_cast<float>(std::exp(-20.0 * Player::STEP));

// Relaxation factors of the step length per step.
const float TURNING_RELAX = 1.0f - std::exp(-0.375f);
const float CRUISE_RELAX = 1.0f - std::exp(-0.25f);

} // namespace

int growthBonus(int bodyLength)
{
    // The bounds are inclusive and tested in rising order: length 9 gets 4, length 10 gets 6, and
    // 64 or more gets 14.
    if (bodyLength <= 9)
        return 4;
    if (bodyLength <= 12)
        return 6;
    if (bodyLength <= 15)
        return 3;
    if (bodyLength <= 26)
        return 8;
    if (bodyLength <= 41)
        return 10;
    if (bodyLength <= 63)
        return 12;
    return 14;
}

namespace {

vec3 playerColour(int index)
{
    const vec4& c = PLAYER_COLORS[index];
    return vec3(c.x, c.y, c.z);
}

} // namespace

Player::Player(SceneManager* owner, int index) : Player(owner, index, nullptr, playerColour(index))
{
}

Player::Player(SceneManager* owner, int index, std::unique_ptr<Pilot> pilot, vec3 colour)
    : GameObject(owner),
      index_(index),
      parts_(RING_SIZE),
      colour_(colour),
      sparkColour_(colour),
      pilot_(std::move(pilot))
{
    vec3 position, side, direction, normal;
    sceneManager->findSpawn(BALL_RADIUS, position, side, direction, normal);
    // PlayerPart takes the normal before the heading, while findSpawn returns the heading first.
    // Both are vec3, so the compiler would not notice a swap.
    pushHead(PlayerPart(position, side, normal, direction));
    growth_ = 4;
    rng_.seed(sceneManager->nextSeed());
}

Player::~Player() = default;

bool Player::intersectLocal(const ray&, float& t, vec3& point, vec3& normal) const
{
    return rayMiss(t, point, normal);
}

void Player::die()
{
    state_ = DEAD;
    // A worm already marked as winner can still die without becoming a loser.
    if (!winner_)
        loser_ = true;
}

void Player::setBody(const std::vector<PlayerPart>& body, int growth)
{
    // Each push goes in front of the last, so walking the list backwards leaves body[0] as the
    // head.
    head_ = tail_ = 0;
    for (auto it = body.rbegin(); it != body.rend() && length() < MAX_PARTS; ++it)
        pushHead(*it);
    growth_ = growth;
}

void Player::tick(SteeringCommand command)
{
    if (state_ == DEAD) {
        explode();
        return;
    }
    if (command.isGone()) {
        // Its person left the game: it dies where it is, like any death.
        die();
        sceneManager->playEffect(DIE);
        return;
    }
    // The pilot is asked only after the checks above, so a GONE command also kills a piloted worm.
    // The clamp holds its answer to the three valid inputs.
    if (pilot_)
        command = SteeringCommand::fromInput(std::clamp(pilot_->decide(*this), -1, 1));
    command_ = command;
    // Closes about 39% of the gap each tick: with input 1 held, 0 becomes 0.39, then 0.63. The
    // step itself uses the raw command, not this value.
    steer_ += (static_cast<float>(command_.input()) - steer_) * STEER_RELAX;
    step();
}

float Player::relaxedStepLength(float stepLength, bool turning)
{
    if (turning)
        return stepLength + (TURNING_STEP_LENGTH - stepLength) * TURNING_RELAX;
    // Closes about 22% of the gap to the cruising length: a boosted 0.036 becomes about 0.0325,
    // and a new worm's 0.01 about 0.0122.
    return stepLength + (CRUISE_STEP_LENGTH - stepLength) * CRUISE_RELAX;
}

// A left turn (positive angle) swings the heading towards +side, which the
// mirrored view shows on the left.
void Player::turnHeading(float input, vec3& forward, vec3& side)
{
    const float angle = input * -TURN_PER_STEP;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The result is kept aside because the next line still needs the old forward. Normalizing both
    // vectors stops rounding errors from building up over many steps.
    const vec3 turned = (forward * c + side * s).normalized();
    side = (side * c - forward * s).normalized();
    forward = turned;
}

void Player::step()
{
    // A held key slows the worm, even when both are held and cancel out.
    stepLength_ = relaxedStepLength(stepLength_, command_.turning());

    const PlayerPart head = headPart();
    vec3 forward = head.forward;
    vec3 side = head.side;
    turnHeading(static_cast<float>(command_.input()), forward, side);

    const PlayerPart next = nextPart(head, forward, side, stepLength_);
    // The tail goes before the new head is pushed. At 2047 parts the opposite order would make
    // head_ equal tail_, which reads as an empty body. Growth still pending at that length is left
    // unspent.
    if (growth_ > 0 && length() < MAX_PARTS)
        --growth_;
    else
        popTail();
    pushHead(next);
}

PlayerPart Player::nextPart(const PlayerPart& head, vec3 forward, vec3 side, float stepLength) const
{
    PlayerPart next;
    if (!searchFan(head, forward, stepLength, next)) {
        // Nowhere fits: carry on along the old heading, the frame unchanged.
        next = PlayerPart(head.position + head.forward * stepLength, side, head.normal, forward);
    }
    return next;
}

std::vector<vec3> Player::straightRun(const PlayerPart& start, int steps) const
{
    // The result starts with the start position and holds steps + 1 entries, or just that one when
    // steps is zero or negative.
    std::vector<vec3> heads{start.position};
    heads.reserve(static_cast<size_t>(std::max(steps, 0)) + 1);
    PlayerPart head = start;
    float stepLength = INITIAL_STEP_LENGTH;
    for (int i = 0; i < steps; ++i) {
        stepLength = relaxedStepLength(stepLength, false);
        vec3 forward = head.forward;
        vec3 side = head.side;
        // Turning by zero still normalizes the vectors, so the prediction goes through the same
        // arithmetic as step().
        turnHeading(0.0f, forward, side);
        head = nextPart(head, forward, side, stepLength);
        heads.push_back(head.position);
    }
    return heads;
}

bool Player::searchFan(const PlayerPart& head, vec3 forward, float stepLength, PlayerPart& next) const
{
    const Fan& f = fan();
    for (int k = 0; k < FAN_DIRECTIONS; ++k) {
        // The normal points away from the surface, so the negative sines of the first entries tilt
        // the heading down towards it.
        const vec3 v = forward * f.cosine[k] + head.normal * f.sine[k];
        float t = 0.0f;
        vec3 point, hitNormal;
        // Rejects a heading with a surface across its path, 0.06 ahead at cruising pace. probe()
        // looks only from the end point and cannot tell what lies between.
        if (sceneManager->raycastSurfaces(ray(head.position, v.normalized()), t, point, hitNormal) &&
            t < stepLength + BALL_RADIUS)
            continue;
        const vec3 candidate = head.position + v * stepLength;
        vec3 n;
        if (!probe(candidate, n))
            continue;
        // Rebuilds an orthonormal frame from the direction moved and the surface normal, with
        // forward tilted into the tangent plane. Moving along x with normal z gives side -y,
        // forward x and normal z again.
        const vec3 f0 = (candidate - head.position).normalized();
        const vec3 side = f0.cross(n).normalized();
        const vec3 newForward = n.cross(side).normalized();
        const vec3 normal = side.cross(newForward).normalized();
        next = PlayerPart(candidate, side, normal, newForward);
        return true;
    }
    return false;
}

// Succeeds when some surface is seen around the point and none is nearer than
// the clearance; normal is that of the nearest hit.
bool Player::probe(vec3 point, vec3& normal) const
{
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (const vec3& d : probeDirections()) {
        float t = 0.0f;
        vec3 hitPoint, hitNormal;
        if (!sceneManager->raycastSurfaces(ray(point, d), t, hitPoint, hitNormal))
            continue;
        // One hit that is too near rejects the point, whatever the other rays find. The limit is
        // just above the ball radius of 0.04. An earlier ray may already have written normal, so
        // it means nothing when the result is false.
        if (t < CLEARANCE)
            return false;
        found = true;
        if (t < best) {
            best = t;
            normal = hitNormal;
        }
    }
    return found;
}

// One ball off each end a step until nothing is left.
void Player::explode()
{
    if (!hasBody())
        return;
    const vec3 c = sparkColour_ * 1.2f;
    // Pops the head, then the tail if a part is left, so a worm of 9 parts is gone after 5 ticks.
    // The draws do not depend on the spark colour, which therefore cannot alter the generator's
    // state.
    burst(popHead().position, c, 10 + static_cast<int>(rng_.uniform() * 20.0));
    if (hasBody())
        burst(popTail().position, c, 10 + static_cast<int>(rng_.uniform() * 20.0));
    if (rng_.uniform() < EXPLODE_SOUND_CHANCE)
        sceneManager->playEffect(EXPLODE);
}

// Particles in uniformly random directions, slow and short-lived.
void Player::burst(vec3 position, vec3 colour, int count)
{
    for (int i = 0; i < count; ++i) {
        // A uniform height z with a uniform angle phi spreads directions evenly over the sphere;
        // uniform latitudes would crowd the poles. The clamp keeps z within the domain of asin.
        const float z = std::clamp(static_cast<float>(2.0 * rng_.uniform() - 1.0), -1.0f, 1.0f);
        const float phi = static_cast<float>(rng_.uniform() * 2.0 * scalar::PI);
        const float u1 = static_cast<float>(rng_.uniform());
        // Squaring favours slow sparks: a draw of 0.5 gives 0.35, within a range of 0.1 to 1.1.
        const float speed = u1 * u1 + 0.1f;
        const float u2 = static_cast<float>(rng_.uniform());
        const float life = u2 * u2 + 1.0f;
        // This is the radius of the circle at height z: 0.8 for z = 0.6.
        const float r = std::cos(std::asin(z));
        const vec3 d(r * std::cos(phi), r * std::sin(phi), z);
        sceneManager->particles().add(position, d * speed, colour, life);
    }
}

void Player::collide()
{
    if (state_ == DEAD)
        return;
    const vec3 head = headPart().position;
    int i = 0;
    // The count is read again on each pass, because eat() removes a power-up.
    while (i < sceneManager->activePowerups()) {
        if ((head - sceneManager->powerup(i).position()).squaredLength() < POWERUP_REACH_SQUARED)
            eat(i); // the last active one moved into slot i: look at it again
        else
            ++i;
    }
    for (const auto& q : sceneManager->players()) {
        // A worm that died earlier in the same run of collide() calls is no longer an obstacle, so
        // the order of the calls affects who survives.
        if (q->state() == DEAD)
            continue;
        // Every second part is enough: parts are closer than the hit distance.
        for (int j = q.get() == this ? SELF_SKIP : 0; j < q->length(); j += 2) {
            // Own parts are tested from index 12 on, because at cruising pace parts 1 to 3 lie
            // within 0.08 of the head without any crash.
            if ((head - q->part(j).position).squaredLength() < BODY_HIT_SQUARED) {
                die();
                sceneManager->playEffect(DIE);
                return;
            }
        }
    }
}

void Player::eat(int powerupIndex)
{
    // The colour is read before the removal, after which the slot may hold another power-up.
    const vec3 powerupColour = sceneManager->powerup(powerupIndex).colour();
    sceneManager->removePowerup(powerupIndex);
    // The bonus depends on the parts already laid, not on growth still pending, and adds to that
    // growth.
    growth_ += growthBonus(length());
    static const FX GULPS[3] = {AVALE1, AVALE2, AVALE3};
    sceneManager->playEffect(GULPS[static_cast<int>(rng_.uniform() * 3.0)]);
    burst(headPart().position, powerupColour, 120 + static_cast<int>(rng_.uniform() * 60.0));
    stepLength_ = BOOSTED_STEP_LENGTH;
}

void Player::pushHead(const PlayerPart& part)
{
    // Adding RING_SIZE first keeps the remainder from going negative: head_ 0 wraps to 2047.
    head_ = (head_ + RING_SIZE - 1) % RING_SIZE;
    parts_[static_cast<size_t>(head_)] = part;
}

PlayerPart Player::popHead()
{
    const PlayerPart removed = parts_[static_cast<size_t>(head_)];
    head_ = (head_ + 1) % RING_SIZE;
    return removed;
}

PlayerPart Player::popTail()
{
    // tail_ points one past the last part, so it steps back before the read. Both pops need a body
    // that is not empty.
    tail_ = (tail_ + RING_SIZE - 1) % RING_SIZE;
    return parts_[static_cast<size_t>(tail_)];
}
