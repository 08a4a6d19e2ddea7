/*
 * Runs a round's rules on the surfaces, worms and power-ups it owns. Surfaces have to be added
 * before the first tick, because each addition renews the box and the power-up target that
 * spawning works from. Spawning throws random rays at the level through raycastSurfaces, and
 * isFree uses the same query to reject cramped places. The scene's own random choices all come
 * from rng_, so the number and order of its draws are part of what a replay repeats. Active
 * power-ups fill the front of the pool, which ticking, hashing and removal rely on.
 */
#include "scene/scenemanager.h"

#include <cmath>
#include <limits>

#include "math/rounding.h"
#include "core/assert.h"
#include "scene/player.h"
#include "scene/powerup.h"
#include "scene/raydirections.h"
#include "scene/surface.h"
#include "scene/walkgrid.h"
#include "core/statehash.h"

// Members are initialised in the order the class declares them: seeds_ exists before rng_ takes
// the first seed and particles_ the second. Reordering those fields would change every round with
// a fixed seed.
SceneManager::SceneManager(EffectPlayer* effects, const RoundSetup& setup)
    : effects_(effects),
      setup_(setup),
      seeds_(setup.fixedSeeds ? SeedSource(setup.seed) : SeedSource()),
      rng_(seeds_.next()),
      particles_(PARTICLE_CAPACITY, seeds_.next())
{
    powerups_.reserve(POWERUP_POOL);
    for (int i = 0; i < POWERUP_POOL; ++i)
        powerups_.push_back(std::make_unique<Powerup>(this, i));
}

SceneManager::~SceneManager() = default;

void SceneManager::addSurface(std::unique_ptr<Surface> surface)
{
    surfaces_.push_back(std::move(surface));
    // The surface's own box must be up to date first, since recomputeBounds reads localBounds.
    surfaces_.back()->updateBounds();
    recomputeBounds();
}

void SceneManager::addPlayer(std::unique_ptr<Player> player)
{
    players_.push_back(std::move(player));
}

void SceneManager::recomputeBounds()
{
    // A grid built from the earlier set of surfaces no longer fits, so the next walkGrid() call
    // builds a new one.
    walkGrid_.reset();
    ORBIVEX_ASSERT(!surfaces_.empty());
    bounds_ = box3();
    for (const auto& surface : surfaces_)
        bounds_ = bounds_.united(surface->localBounds.transformed(surface->modelMatrix()));
    // Bigger levels carry more food: about half the grown box's volume^(2/3).
    const vec3 extent = bounds_.grown(0.1f).size();
    const double volume = static_cast<double>(extent.x) * extent.y * extent.z;
    // A grown box of 10 by 10 by 10 has volume 1000, whose 2/3 power is 100, giving 50 + 5 = 55
    // power-ups. The target may exceed POWERUP_POOL; spawnPowerup then stops at the pool's size.
    powerupTarget_ = scalar::roundToInt(0.5 * std::pow(volume, 2.0 / 3.0)) + 5;
}

// Worms beyond the end of commands get SteeringCommand::none(), so a short list is allowed.
void SceneManager::tick(const TickCommands& commands)
{
    ++ticks_;
    // At most one power-up is added a tick, so an empty level with a target of 55 needs at least
    // 55 ticks to fill.
    if (activePowerups_ < powerupTarget_)
        spawnPowerup();
    for (int i = 0; i < activePowerups_; ++i)
        powerups_[static_cast<size_t>(i)]->update(static_cast<float>(Player::STEP));
    // Every worm moves before any collides: a worm that moves onto another's
    // head is tested against where that head is now.
    for (size_t i = 0; i < players_.size(); ++i)
        players_[i]->tick(i < commands.size() ? commands[i] : SteeringCommand::none());
    for (const auto& p : players_)
        p->collide();
    applyRoundEndRule();
}

namespace {

void addVec(StateHash& hash, vec3 v)
{
    hash.add(v.x).add(v.y).add(v.z);
}

void addPart(StateHash& hash, const PlayerPart& part)
{
    addVec(hash, part.position);
    addVec(hash, part.normal);
    addVec(hash, part.side);
    addVec(hash, part.forward);
}

} // namespace

// The body is not walked: every ball was once the head, so two rounds whose
// heads, tails and lengths agree at every tick agree on every ball.
uint64_t SceneManager::stateHash() const
{
    StateHash hash;
    hash.add(ticks_).add(decided_).add(rng_.peek()).add(activePowerups_);
    for (const auto& p : players_) {
        hash.add(static_cast<int>(p->state())).add(p->length()).add(p->growth()).add(p->stepLength());
        hash.add(p->command().bits).add(p->randomState()).add(p->winner()).add(p->loser());
        // A worm without a body has no head or tail to read, so only its counters and flags count.
        if (p->hasBody()) {
            addPart(hash, p->headPart());
            addPart(hash, p->part(p->length() - 1));
        }
    }
    for (int i = 0; i < activePowerups_; ++i) {
        const Powerup& powerup = *powerups_[static_cast<size_t>(i)];
        addVec(hash, powerup.position());
        hash.add(powerup.scale());
    }
    return hash.value();
}

// Decided when at most one body is left (a dead worm counts until it has
// fully exploded): the living one wins, the others lose. Flags are never
// cleared, so a winner that dies later keeps its "You win".
void SceneManager::applyRoundEndRule()
{
    int bodies = 0;
    for (const auto& p : players_)
        if (p->hasBody())
            ++bodies;
    // No body at all passes too. Two worms that are both DEAD before either body has gone both
    // become losers, and nobody wins.
    if (bodies > 1)
        return;
    decided_ = true;
    for (const auto& p : players_) {
        if (p->state() != DEAD)
            p->setWinner();
        else if (!p->winner())
            p->setLoser();
    }
}

Surface* SceneManager::raycastSurfaces(const ray& r, float& t, vec3& point, vec3& normal) const
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    t = std::numeric_limits<float>::infinity();
    point = vec3(nan);
    normal = vec3(nan);
    Surface* nearest = nullptr;
    for (const auto& surface : surfaces_) {
        float hitT = 0.0f;
        vec3 hitPoint, hitNormal;
        // The strict comparison also turns away a NaN distance, and the local variables keep a
        // farther hit from overwriting the nearest one.
        if (surface->intersect(r, hitT, hitPoint, hitNormal) && hitT < t) {
            t = hitT;
            point = hitPoint;
            normal = hitNormal;
            nearest = surface.get();
        }
    }
    return nearest;
}

const WalkGrid& SceneManager::walkGrid() const
{
    if (!walkGrid_)
        walkGrid_ = WalkGrid::of(*this);
    return *walkGrid_;
}

bool SceneManager::isFree(vec3 point, float distance) const
{
    // A surface at exactly the given distance still counts as free.
    for (const vec3& d : freeTestDirections()) {
        float t = 0.0f;
        vec3 hitPoint, hitNormal;
        if (raycastSurfaces(ray(point, d), t, hitPoint, hitNormal) && t < distance)
            return false;
    }
    return true;
}

void SceneManager::findSpawn(float radius, vec3& position, vec3& side, vec3& direction, vec3& normal)
{
    // With no surface every ray would miss and the loop below would never end.
    ORBIVEX_ASSERT(!surfaces_.empty());
    // Growing the box starts the rays clear of the surfaces, so they meet the level from outside.
    const box3 box = bounds_.grown(radius + 0.001f);
    // Each try takes six draws from rng_, failed ones included, so changing a test below shifts
    // every later random choice of the round.
    for (;;) {
        const ray r = randomBoxRay(box);
        float t = 0.0f;
        vec3 hitPoint, hitNormal;
        if (!raycastSurfaces(r, t, hitPoint, hitNormal))
            continue;
        // The centre is lifted slightly more than the radius and tested with slightly less: for
        // radius 0.5, 0.5001 against 0.4999. Rounding then cannot make the surface just hit reject
        // its own ball.
        const vec3 candidate = hitPoint + hitNormal * (radius + 0.0001f);
        if (!isFree(candidate, radius - 0.0001f))
            continue;
        position = candidate;
        normal = hitNormal;
        direction = rng_.randomPerpendicular(normal).normalized();
        side = direction.cross(normal);
        return;
    }
}

// From a random point on a face of the box towards its centre, jittered.
ray SceneManager::randomBoxRay(const box3& box)
{
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open, and another order would give another ray from the same seed.
    const float u = static_cast<float>(rng_.uniform());
    const float v = static_cast<float>(rng_.uniform());
    // A draw of 0.5 gives face 3, the one where y is at the box's maximum.
    const int face = static_cast<int>(rng_.uniform() * 6.0);
    vec3 f;
    switch (face) {
    case 0: f = vec3(0.0f, u, v); break;
    case 1: f = vec3(1.0f, u, v); break;
    case 2: f = vec3(v, 0.0f, u); break;
    case 3: f = vec3(v, 1.0f, u); break;
    case 4: f = vec3(u, v, 0.0f); break;
    default: f = vec3(u, v, 1.0f); break;
    }
    // A component of 0 in f picks the box's minimum on that axis, 1 its maximum, and values
    // between blend the two.
    const vec3 origin = box.min * (vec3(1.0f) - f) + box.max * f;
    const float jx = static_cast<float>(2.0 * rng_.uniform() - 1.0);
    const float jy = static_cast<float>(2.0 * rng_.uniform() - 1.0);
    const float jz = static_cast<float>(2.0 * rng_.uniform() - 1.0);
    // On face 0 the x part is 0.5 plus a jitter from -1 to 1, so some rays point away from the
    // box; findSpawn simply tries again after a miss.
    const vec3 direction = vec3(0.5f) - f + vec3(jx, jy, jz);
    return ray(origin, direction.normalized());
}

void SceneManager::spawnPowerup()
{
    // Leaving before findSpawn keeps a full pool from using up random draws.
    if (activePowerups_ >= POWERUP_POOL)
        return;
    vec3 position, side, direction, normal;
    findSpawn(Powerup::RADIUS, position, side, direction, normal);
    // The two calls list side, direction and normal in opposite orders, and as all are vec3 the
    // compiler would not notice a swap.
    activatePowerup(position, normal, direction, side);
}

void SceneManager::activatePowerup(vec3 position, vec3 normal, vec3 direction, vec3 side)
{
    if (activePowerups_ >= POWERUP_POOL)
        return;
    powerups_[static_cast<size_t>(activePowerups_++)]->activate(position, normal, direction, side);
}

void SceneManager::removePowerup(int i)
{
    // i must be below activePowerups_. With five active, removing 1 moves the one in slot 4 to
    // slot 1 and leaves four active, so a loop over the pool must look at slot i again.
    std::swap(powerups_[static_cast<size_t>(i)], powerups_[static_cast<size_t>(activePowerups_ - 1)]);
    powerups_[static_cast<size_t>(--activePowerups_)]->deactivate();
}

void SceneManager::playEffect(FX effect)
{
    if (effects_)
        effects_->playEffect(effect);
}
