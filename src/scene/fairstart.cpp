#include "scene/fairstart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "scene/player.h"
#include "scene/scenemanager.h"

namespace {

constexpr int CANDIDATES = 12; // spawn places tried a worm
constexpr int HEADINGS = 8;   // headings tried at each
// A run is sampled every few ticks: far cheaper than stepping the worm, and
// close enough to tell a clear path from a crossing.
constexpr int TICKS_A_SAMPLE = 2;
const int SAMPLES = static_cast<int>(FAIR_START_SECONDS / Player::STEP) / TICKS_A_SAMPLE;
// A body a worm may have grown to in those seconds, in samples behind its head.
constexpr int BODY_SAMPLES = 16;
// Clearance beyond this buys nothing more; distance between starts decides.
constexpr float ENOUGH_CLEARANCE = 0.5f;
// Stepped runs (as the worm steps, costly) checked at most a worm (most take
// the first or second), and the clearance
// that ends the checking.
constexpr int CHECKED = 32;
constexpr float CLEAR_ENOUGH_TO_TAKE = 0.25f;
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

void placeFairly(SceneManager& scene)
{
    struct Candidate {
        PlayerPart start;
        float score = 0.0f;
    };
    std::vector<std::vector<vec3>> sampled; // the placed worms' runs, sampled
    std::vector<std::vector<vec3>> stepped; // the same, step by step
    for (const auto& worm : scene.players()) {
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
                const PlayerPart start(position, forward.cross(normal).normalized(), normal, forward);
                const std::vector<vec3> run = straightRun(scene, start);
                float clear = ENOUGH_CLEARANCE;
                for (const auto& other : sampled)
                    clear = std::min(clear, clearance(run, other, BODY_SAMPLES));
                candidates.push_back({start, 4.0f * clear + apart});
            }
        }
        // The best few by the sampled runs, checked step by step as the worm
        // will go; the first clear one is taken (or the clearest checked).
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        float bestClear = -1.0f;
        PlayerPart best = candidates.front().start;
        std::vector<vec3> bestRun;
        for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(CHECKED); ++i) {
            std::vector<vec3> run = worm->straightRun(candidates[i].start, STEPS);
            float clear = ENOUGH_CLEARANCE;
            for (const auto& other : stepped)
                clear = std::min(clear, clearance(run, other, BODY_STEPS));
            if (clear > bestClear) {
                bestClear = clear;
                best = candidates[i].start;
                bestRun = std::move(run);
            }
            if (bestClear >= CLEAR_ENOUGH_TO_TAKE)
                break;
        }
        worm->setBody({best}, worm->growth());
        sampled.push_back(straightRun(scene, best));
        stepped.push_back(std::move(bestRun));
    }
}
