// Everything that exists during one round: the level's surfaces, the worms, a
// fixed pool of power-ups and the particles. Runs the round in fixed ticks of
// one worm step (0.025 s), each in a fixed order (power-up supply, power-up
// animation, every worm's move, every worm's collisions, round-end rule), from
// the tick's steering commands alone, so the same seed and commands give the
// same round whatever the frame rate or the machine; answers the world queries of the
// worms (nearest surface along a ray, a free place on the level). It needs no
// GL, no window and no resources: the round's drawing (scene/rounddrawing.h)
// reads it for every camera, and the sound effects go to an effect player
// that may be absent (tests, replays checked without a window).
#pragma once

#include <memory>
#include <vector>

#include "audio/fx.h"
#include "core/steeringcommand.h"
#include "math/box3.h"
#include "math/mat4.h"
#include "math/random.h"
#include "math/ray.h"
#include "scene/particlesystem.h"
#include "scene/roundsetup.h"
#include "scene/seedsource.h"

class EffectPlayer;
class Surface;
class Player;
class Powerup;
class WalkGrid;

class SceneManager {
public:
    static constexpr int POWERUP_POOL = 100;
    static constexpr int PARTICLE_CAPACITY = 1000;

    // effects may be null: the round is then silent. The round set-up adds
    // the surfaces and the players.
    explicit SceneManager(EffectPlayer* effects, const RoundSetup& setup = RoundSetup());
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Appends a surface, computes its bounds and grows the level's box.
    void addSurface(std::unique_ptr<Surface> surface);
    void addPlayer(std::unique_ptr<Player> player);
    // bounds = union of every surface's world box; sets the power-up target.
    void recomputeBounds();

    // One tick of the round with the commands of its people (a computer's
    // slot is ignored). The particles are not part of it: they are the look
    // of the round and move with the frames (particles().update).
    void tick(const TickCommands& commands);
    // Ticks run since the round began.
    int ticks() const { return ticks_; }
    // What the round was made from: the same setup makes the same round.
    const RoundSetup& setup() const { return setup_; }
    // The fingerprint of everything the rules decide: the tick, every
    // worm's state, head, tail, growth, speed and generator, the power-ups
    // and the scene's generator. Equal on every machine that ran the same
    // round; see StateHash.
    uint64_t stateHash() const;

    // The nearest surface along r (unit direction), or nullptr with t = +inf
    // and NaN point and normal. On a tie the earlier surface wins.
    Surface* raycastSurfaces(const ray& r, float& t, vec3& point, vec3& normal) const;
    // A random place for a ball of the given radius resting on the outside of
    // a surface, with a random tangent direction. Looks at surfaces only.
    void findSpawn(float radius, vec3& position, vec3& side, vec3& direction, vec3& normal);
    // Whether no surface lies closer than distance to point, in any direction of the free-test fan.
    bool isFree(vec3 point, float distance) const;

    // Activates the next pool slot at the given place (no-op when all are active).
    void activatePowerup(vec3 position, vec3 normal, vec3 direction, vec3 side);
    // The eaten one swaps with the last active one, which is then deactivated.
    void removePowerup(int i);
    int activePowerups() const { return activePowerups_; }
    Powerup& powerup(int i) { return *powerups_[static_cast<size_t>(i)]; }
    const Powerup& powerup(int i) const { return *powerups_[static_cast<size_t>(i)]; }
    int powerupTarget() const { return powerupTarget_; }

    const std::vector<std::unique_ptr<Surface>>& surfaces() const { return surfaces_; }
    const std::vector<std::unique_ptr<Player>>& players() const { return players_; }
    Player& player(int i) { return *players_[static_cast<size_t>(i)]; }
    const box3& bounds() const { return bounds_; }
    // The level's places for a head as a grid of cells (scene/walkgrid.h),
    // found when first asked for: only hard computers ask.
    const WalkGrid& walkGrid() const;
    // The round-end rule has fired: winners and losers are known for good.
    bool decided() const { return decided_; }
    ParticleSystem& particles() { return particles_; }
    const ParticleSystem& particles() const { return particles_; }
    // The seed of the next generator created in this round.
    uint32_t nextSeed() { return seeds_.next(); }
    // Plays an effect when there is an effect player.
    void playEffect(FX effect);

private:
    void spawnPowerup();
    void applyRoundEndRule();
    ray randomBoxRay(const box3& box);

    EffectPlayer* effects_ = nullptr;
    RoundSetup setup_;
    SeedSource seeds_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::unique_ptr<Powerup>> powerups_;
    int activePowerups_ = 0;
    int powerupTarget_ = 0;
    bool decided_ = false;
    int ticks_ = 0;
    box3 bounds_;
    mutable std::shared_ptr<const WalkGrid> walkGrid_;
    Random rng_;
    ParticleSystem particles_;
};
