// How well computer worms play: many simulated rounds of one worm alone on
// each level, steered by each computer temper, by a pilot that steers at
// random and by one that never steers. Prints, per level and pilot, the
// median survival time, the power-ups eaten per minute of play, and those
// eaten in the first minute (computers stop hunting once long enough, so
// the first minute shows how well they hunt).
//
// Then the skills head to head: two worms of the same temper on each level,
// placed by the fair starts, one of each skill (or easy against a simple
// scripted player that only swerves from what its feelers touch), each on
// either side as often; the last with a body wins the round, and a round
// still going at the longest time is a draw. A duel is clear when the first
// wins at least twice as many of the decided rounds as the second, and
// fewer than half the rounds are draws. A round in the game goes on until
// one worm is left, so the longest duel is ten minutes by default: between
// two computers that both play well, three minutes left most rounds on the
// disc and on the two balls undecided.
//
//   bench_computer_play [rounds per cell = 10] [longest round in seconds = 300]
//                       [head-to-head rounds per level = 40] [longest duel in seconds = 600]
//                       [tables: both, alone or duels]
//                       [only one duel: hard-normal, normal-easy, hard-easy or scripted-easy]
//                       [only one level]
//
// A round ends when the worm dies or at the longest time (a survivor counts
// with that time: the median is then a lower bound, shown with ">=").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/random.h"
#include "res/settings.h"
#include "scene/computerpilot.h"
#include "scene/fairstart.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenemanager.h"

namespace {

constexpr double FRAME = Player::STEP; // one tick

// Holds a random key for a random number of steps, then draws again.
class RandomPilot : public Pilot {
public:
    explicit RandomPilot(uint32_t seed) : rng_(seed) {}
    int decide(const Player&) override
    {
        if (--left_ <= 0) {
            input_ = static_cast<int>(rng_.uniform() * 3.0) - 1;
            left_ = 5 + static_cast<int>(rng_.uniform() * 35.0);
        }
        return input_;
    }

private:
    Random rng_;
    int input_ = 0;
    int left_ = 0;
};

class StraightPilot : public Pilot {
public:
    int decide(const Player&) override { return 0; }
};

// A simple scripted player: three feelers a little ahead of the head, straight
// on and turned either way; it goes straight on while the straight one
// touches no body, else turns the way whose feeler is clearer.
class FeelerPilot : public Pilot {
public:
    explicit FeelerPilot(const SceneManager& scene) : scene_(&scene) {}
    int decide(const Player& worm) override
    {
        if (!worm.hasBody())
            return 0;
        const PlayerPart& head = worm.headPart();
        float best = -1.0f;
        int choice = 0;
        for (int input : {0, -1, 1}) {
            vec3 forward = head.forward, side = head.side;
            for (int k = 0; k < TURN_STEPS; ++k)
                Player::turnHeading(static_cast<float>(input), forward, side);
            const float room = roomAt(worm, head.position + forward * REACH);
            if (input == 0 && room > CLEAR)
                return 0;
            if (room > best) {
                best = room;
                choice = input;
            }
        }
        return choice;
    }

private:
    static constexpr float REACH = 0.25f;
    static constexpr float CLEAR = 0.12f;
    static constexpr int TURN_STEPS = 6;

    // The distance from p to the nearest body that could kill the worm.
    float roomAt(const Player& worm, vec3 p) const
    {
        float least = 1e9f;
        for (const auto& other : scene_->players()) {
            if (other->state() == DEAD)
                continue;
            for (int j = other.get() == &worm ? Player::SELF_SKIP : 0; j < other->length(); ++j)
                least = std::min(least, (other->part(j).position - p).length());
        }
        return least;
    }

    const SceneManager* scene_;
};

struct Kind {
    std::string name;
    std::function<std::unique_ptr<Pilot>(const SceneManager&, uint32_t seed)> make;
};

struct Outcome {
    double seconds = 0.0;
    int eaten = 0;
    int eatenInFirstMinute = 0;
};

Outcome playRound(const Kind& kind, int level, uint32_t seed, double longest)
{
    RoundSetup setup;
    setup.fixedSeeds = true;
    setup.seed = seed;
    SceneManager scene(nullptr, setup);
    buildLevel(scene, level);
    scene.addPlayer(std::make_unique<Player>(&scene, 0, kind.make(scene, seed), vec3(1.0f)));
    const Player& worm = scene.player(0);
    Outcome outcome;
    const int frames = static_cast<int>(longest / FRAME);
    int frame = 0;
    for (; frame < frames && worm.state() == ALIVE; ++frame) {
        const int before = scene.activePowerups();
        scene.tick(TickCommands{});
        // One new power-up at most appears a tick, before any is eaten.
        const int spawned = before < scene.powerupTarget() ? 1 : 0;
        const int eaten = before + spawned - scene.activePowerups();
        outcome.eaten += eaten;
        if (frame < static_cast<int>(60.0 / FRAME))
            outcome.eatenInFirstMinute += eaten;
    }
    outcome.seconds = frame * FRAME;
    return outcome;
}

struct Duel {
    int firstWins = 0;
    int secondWins = 0;
    int draws = 0;
};

// Rounds of two worms: `first` and `second` make each one's pilot; even
// rounds give the first worm slot 0, odd ones slot 1.
Duel duel(const Kind& first, const Kind& second, int level, int rounds, double longest)
{
    Duel result;
    for (int r = 0; r < rounds; ++r) {
        RoundSetup setup;
        setup.level = level;
        setup.fixedSeeds = true;
        setup.seed = 5000u + static_cast<uint32_t>(r / 2) * 7919u;
        SceneManager scene(nullptr, setup);
        buildLevel(scene, level);
        const bool swapped = r % 2 == 1;
        const Kind& slot0 = swapped ? second : first;
        const Kind& slot1 = swapped ? first : second;
        scene.addPlayer(std::make_unique<Player>(&scene, 0, slot0.make(scene, setup.seed), vec3(1.0f)));
        scene.addPlayer(std::make_unique<Player>(&scene, 1, slot1.make(scene, setup.seed), vec3(0.5f)));
        placeFairly(scene);
        const int frames = static_cast<int>(longest / FRAME);
        for (int frame = 0; frame < frames && !scene.decided(); ++frame)
            scene.tick(TickCommands{});
        const bool alive0 = scene.player(0).state() == ALIVE;
        const bool alive1 = scene.player(1).state() == ALIVE;
        if (alive0 == alive1)
            ++result.draws;
        else if (alive0 != swapped)
            ++result.firstWins;
        else
            ++result.secondWins;
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void playAlone(const std::vector<Kind>& kinds, int rounds, double longest)
{
    std::printf("%d rounds per cell, at most %.0f s each: median survival (s), power-ups per minute\n\n", rounds,
                longest);
    std::printf("| level | pilot | median survival | power-ups / min | power-ups in the first minute (mean) "
                "| rounds survived to the end |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        for (const Kind& kind : kinds) {
            std::vector<double> survival;
            double seconds = 0.0;
            int eaten = 0;
            int firstMinute = 0;
            int survivors = 0;
            for (int r = 0; r < rounds; ++r) {
                const Outcome o = playRound(kind, level, static_cast<uint32_t>(1000 + r), longest);
                survival.push_back(o.seconds);
                seconds += o.seconds;
                eaten += o.eaten;
                firstMinute += o.eatenInFirstMinute;
                survivors += o.seconds >= longest - FRAME ? 1 : 0;
            }
            const double m = median(survival);
            std::printf("| %d | %s | %s%.1f | %.1f | %.1f | %d/%d |\n", level, kind.name.c_str(),
                        m >= longest - FRAME ? ">= " : "", m, seconds > 0.0 ? eaten * 60.0 / seconds : 0.0,
                        static_cast<double>(firstMinute) / rounds, survivors, rounds);
            std::fflush(stdout);
        }
    }
}

// Every duel between two worms of the in-between temper (the third
// computer's), so that only the skill differs.
void playDuels(int rounds, double longest, const std::string& only, int onlyLevel)
{
    auto computer = [](Skill skill) {
        return [skill](const SceneManager& scene, uint32_t) {
            return std::make_unique<ComputerPilot>(scene, ComputerPilot::temperOf(2), skill);
        };
    };
    const Kind easy{"easy", computer(Skill::EASY)};
    const Kind normal{"normal", computer(Skill::NORMAL)};
    const Kind hard{"hard", computer(Skill::HARD)};
    const Kind scripted{"scripted", [](const SceneManager& scene, uint32_t) {
                            return std::make_unique<FeelerPilot>(scene);
                        }};
    const std::pair<const Kind*, const Kind*> pairings[] = {
        {&hard, &normal}, {&normal, &easy}, {&hard, &easy}, {&scripted, &easy}};
    std::printf("\n%d rounds a duel and level, at most %.0f s each: wins of the first, of the second, draws\n\n",
                rounds, longest);
    std::printf("| level | duel | first wins | second wins | draws | first's share of the decided | clear |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int level = 0; level < LEVEL_COUNT; ++level)
        for (const auto& [first, second] : pairings) {
            if ((!only.empty() && only != first->name + "-" + second->name) || (onlyLevel >= 0 && level != onlyLevel))
                continue;
            const Duel d = duel(*first, *second, level, rounds, longest);
            const int decided = d.firstWins + d.secondWins;
            const bool clear = d.firstWins > 0 && d.firstWins >= 2 * d.secondWins && 2 * d.draws < rounds;
            std::printf("| %d | %s vs %s | %d | %d | %d | %.0f%% | %s |\n", level, first->name.c_str(),
                        second->name.c_str(), d.firstWins, d.secondWins, d.draws,
                        decided > 0 ? 100.0 * d.firstWins / decided : 0.0, clear ? "yes" : "no");
            std::fflush(stdout);
        }
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const double longest = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 300.0;
    const int duelRounds = argc > 3 ? std::max(2, std::atoi(argv[3])) : 40;
    const double longestDuel = argc > 4 ? std::max(1.0, std::atof(argv[4])) : 600.0;
    const std::string tables = argc > 5 ? argv[5] : "both";
    const std::string only = argc > 6 ? argv[6] : "";
    const int onlyLevel = argc > 7 ? std::atoi(argv[7]) : -1;

    std::vector<Kind> kinds;
    for (int c = 0; c < settings::MAX_COMPUTERS; ++c)
        kinds.push_back({"computer " + std::to_string(c), [c](const SceneManager& scene, uint32_t) {
                             return std::make_unique<ComputerPilot>(scene, ComputerPilot::temperOf(c));
                         }});
    kinds.push_back({"random steering", [](const SceneManager&, uint32_t seed) {
                         return std::make_unique<RandomPilot>(seed * 2654435761u + 1u);
                     }});
    kinds.push_back({"never steering", [](const SceneManager&, uint32_t) {
                         return std::make_unique<StraightPilot>();
                     }});

    if (tables != "duels")
        playAlone(kinds, rounds, longest);
    if (tables != "alone")
        playDuels(duelRounds, longestDuel, only, onlyLevel);
    return 0;
}
