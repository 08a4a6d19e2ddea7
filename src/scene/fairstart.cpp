#include "scene/fairstart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "scene/player.h"
#include "scene/scenemanager.h"

namespace {

constexpr int CANDIDATES = 12; // spawn places drawn at a time
constexpr int HEADINGS = 8;    // headings tried at each
// Draws of candidates a worm may take before the clearest one found is
// taken anyway: the last of eight worms on a small level needs a few more
// than the first, and most worms take one.
constexpr int DRAWS = 12;
// A run is sampled every few ticks: far cheaper than stepping the worm, and
// close enough to tell a clear path from a crossing.
constexpr int TICKS_A_SAMPLE = 2;
const int SAMPLES = static_cast<int>(FAIR_START_SECONDS / Player::STEP) / TICKS_A_SAMPLE;
// A body a worm may have grown to in those seconds (two power-ups eaten), in
// samples behind its head; the same reach ahead covers a worm sped up by
// eating, which gains a few steps on its run.
constexpr int BODY_SAMPLES = 10;
// Clearance beyond this buys nothing more; distance between starts decides.
constexpr float ENOUGH_CLEARANCE = 0.5f;
// A sampled run is stepped (as the worm steps, costly) only when it looks
// this clear; at most a few of a draw are, and the first whose stepped run
// keeps this clear (the hit distance and a margin for a worm sped up by a
// power-up) is taken.
constexpr float SAMPLED_CLEAR_TO_CHECK = 0.16f;
constexpr int CHECKED_A_DRAW = 4;
constexpr float CLEAR_ENOUGH_TO_TAKE = 0.16f;
const int STEPS = static_cast<int>(FAIR_START_SECONDS / Player::STEP);
constexpr int BODY_STEPS = BODY_SAMPLES * TICKS_A_SAMPLE;
// From how far above the level a sample looks down for the surface.
constexpr float LOOK_DOWN_FROM = 0.1f;

// Where a worm going straight on from `start` has its head, sample by
// sample (the start first): each move laid along the heading, then put back
// onto the level straight below, at a new worm's pace.
std::vector<vec3> straightRun(const SceneManager& scene, const PlayerPart& start)
{
    std::vector<vec3> run{start.position};
    vec3 position = start.position, forward = start.forward, normal = start.normal;
    float pace = Player::INITIAL_STEP_LENGTH;
    for (int s = 0; s < SAMPLES; ++s) {
        float distance = 0.0f;
        for (int t = 0; t < TICKS_A_SAMPLE; ++t) {
            pace = Player::relaxedStepLength(pace, false);
            distance += pace;
        }
        const vec3 ahead = position + forward * distance;
        float t = 0.0f;
        vec3 point, hitNormal;
        if (!scene.raycastSurfaces(ray(ahead + normal * LOOK_DOWN_FROM, -normal), t, point, hitNormal))
            break; // off the edge of what this sampling can follow
        const vec3 next = point + hitNormal * Player::BALL_RADIUS;
        const vec3 moved = next - position;
        forward = (moved - hitNormal * moved.dot(hitNormal)).normalized();
        normal = hitNormal;
        position = next;
        run.push_back(position);
    }
    return run;
}

// The least distance between one head and the other worm at about the same
// time, both ways: its body (the last `window` head places) and as far ahead,
// for a worm that eats is quicker for a while. A run cut short counts as
// standing still at its end.
float clearance(const std::vector<vec3>& a, const std::vector<vec3>& b, int window)
{
    float least = std::numeric_limits<float>::infinity();
    if (a.empty() || b.empty())
        return least;
    const int n = static_cast<int>(std::max(a.size(), b.size()));
    auto at = [](const std::vector<vec3>& run, int i) {
        return run[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(run.size()) - 1))];
    };
    for (int t = 0; t < n; ++t)
        for (int k = -window; k <= window; ++k)
            least = std::min(least, (at(a, t) - at(b, t + k)).length());
    return least;
}

} // namespace

void placeFairly(SceneManager& scene, int redraw)
{
    // Another try starts further along the round's generator.
    for (int i = 0; i < redraw * CANDIDATES; ++i) {
        vec3 position, side, direction, normal;
        scene.findSpawn(Player::BALL_RADIUS, position, side, direction, normal);
    }
    struct Candidate {
        PlayerPart start;
        std::vector<vec3> sampledRun;
        float clear = 0.0f; // of the sampled run, capped at ENOUGH_CLEARANCE
        float score = 0.0f;
    };
    std::vector<std::vector<vec3>> sampled; // the placed worms' runs, sampled
    std::vector<std::vector<vec3>> stepped; // the same, step by step
    auto clearOf = [](const std::vector<vec3>& run, const std::vector<std::vector<vec3>>& others, int window) {
        float clear = ENOUGH_CLEARANCE;
        for (const auto& other : others)
            clear = std::min(clear, clearance(run, other, window));
        return clear;
    };
    for (const auto& worm : scene.players()) {
        float bestClear = -1.0f;
        PlayerPart best;
        std::vector<vec3> bestSampled, bestStepped;
        for (int draw = 0; draw < DRAWS && bestClear < CLEAR_ENOUGH_TO_TAKE; ++draw) {
            std::vector<Candidate> candidates;
            for (int c = 0; c < CANDIDATES; ++c) {
                vec3 position, side, direction, normal;
                scene.findSpawn(Player::BALL_RADIUS, position, side, direction, normal);
                float apart = 2.0f;
                for (const auto& run : sampled)
                    apart = std::min(apart, (run.front() - position).length());
                for (int h = 0; h < HEADINGS; ++h) {
                    const float angle = 6.2831853f * static_cast<float>(h) / HEADINGS;
                    const vec3 forward = (direction * std::cos(angle) + side * std::sin(angle)).normalized();
                    Candidate candidate{PlayerPart(position, forward.cross(normal).normalized(), normal, forward),
                                        {}, 0.0f, 0.0f};
                    candidate.sampledRun = straightRun(scene, candidate.start);
                    candidate.clear = clearOf(candidate.sampledRun, sampled, BODY_SAMPLES);
                    candidate.score = 4.0f * candidate.clear + apart;
                    candidates.push_back(std::move(candidate));
                }
            }
            // The best few by the sampled runs, checked step by step as the
            // worm will go; the first clear one is taken. Should none be, the
            // clearest of every draw is taken at the end.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
            for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(CHECKED_A_DRAW); ++i) {
                if (i > 0 && candidates[i].clear < SAMPLED_CLEAR_TO_CHECK)
                    break;
                std::vector<vec3> run = worm->straightRun(candidates[i].start, STEPS);
                const float clear = clearOf(run, stepped, BODY_STEPS);
                if (clear > bestClear) {
                    bestClear = clear;
                    best = candidates[i].start;
                    bestSampled = std::move(candidates[i].sampledRun);
                    bestStepped = std::move(run);
                }
                if (bestClear >= CLEAR_ENOUGH_TO_TAKE)
                    break;
            }
        }
        worm->setBody({best}, worm->growth());
        sampled.push_back(std::move(bestSampled));
        stepped.push_back(std::move(bestStepped));
    }
}
