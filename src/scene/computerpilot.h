// A computer player. Before every step it imagines where a few ways of
// holding the keys would take its worm over the next half second or so, and
// keeps the key of the best one. It reads only what a player sees on the
// screen: the level through the scene's ray test, and the worms' balls and
// the power-ups where they are drawn now. It never looks at random numbers,
// so it cannot know where food will appear.
//
// A way is better when it stays clear of living bodies longer (its own from
// the parts that can kill it), gives them a wider berth, keeps more room
// around the head and ends with more room ahead, and reaches or nears food
// sooner while the worm is short: a long body is a danger to its owner, so
// a worm past its appetite keeps away from food. Each computer has its own
// temper: how much it wants food and up to what length, how wide a berth it
// gives to bodies, how far ahead it looks.
//
// Its skill sets how well it plays whatever its temper: an easy computer
// looks a third as far ahead, thinks again only every fourth step and now
// and then looks away for a while, holding its key meanwhile; it minds only
// the front of its own body and is greedy: it grows fast and soon runs into
// its own tail. A hard one looks half as far again, weighs more ways of
// swerving, sees other heads coming from further and goes after a worm near
// it to cut it off; and it looks where each way would leave it, so as not to
// end in a pocket it cannot leave. A normal computer is the one the game
// always had.
#pragma once

#include <array>
#include <vector>

#include "math/vec3.h"
#include "scene/player.h"
#include "scene/walkgrid.h"

class SceneManager;

enum class Skill : int { EASY = 0, NORMAL = 1, HARD = 2 };
constexpr int SKILL_COUNT = 3;

struct Temper {
    float greed = 1.0f;    // weight of food against room to move
    int appetite = 400;    // length at which it no longer goes for food
    float caution = 0.03f; // distance kept from bodies beyond the deadly one
    int horizon = 24;      // steps imagined ahead
};

class ComputerPilot : public Pilot {
public:
    // The kinds of computer, 0..COMPUTER_KINDS-1 (scene/wormcolours.h): each a
    // different temper.
    static Temper temperOf(int computer);

    ComputerPilot(const SceneManager& scene, Temper temper, Skill skill = Skill::NORMAL);
    int decide(const Player& worm) override;

    const Temper& temper() const { return temper_; }
    Skill skill() const { return skill_; }

private:
    // The worm's head as it would be after some imagined steps.
    struct Imagined {
        vec3 position;
        vec3 normal;
        vec3 forward;
        vec3 side;
        float stepLength = 0.0f;
    };
    // A way of holding the keys: `first` for `firstSteps` steps, then `then`.
    struct Plan {
        int first;
        int firstSteps;
        int then;
    };
    // A ball that could kill the worm, and from which imagined step on.
    struct Danger {
        vec3 position;
        int fromStep;
        int untilStep;
    };

    static constexpr int MAX_WAY = 64;
    static constexpr int MAX_PLANS = 17;
    // Where a way took the head, for a hard computer's second look.
    struct WayEnd {
        Imagined head;
        int reached = 0; // imagined steps taken; 0 for a way that crashed
        std::array<vec3, MAX_WAY> way;
    };

    void lookAround(const Player& worm);
    float judge(const Player& worm, const Plan& plan, WayEnd& end) const;
    float blockedAhead(const Imagined& head, int step) const;
    float trapCost(const Player& worm, const WayEnd& end) const;
    int onwardRoom(const Imagined& end, int step) const;
    int pocketRoom(const WayEnd& end, int need) const;
    // One imagined step over the level; false where the ground is lost.
    bool imagineStep(Imagined& head, int input) const;

    const SceneManager* scene_ = nullptr;
    Temper temper_;
    Skill skill_ = Skill::NORMAL;
    int lastInput_ = 0;
    int stepsSinceThought_ = 0;
    std::vector<Danger> near_; // within reach of the imagined steps
    std::vector<Danger> far_;  // beyond them, but seen from where a way ends
    std::vector<vec3> food_;
    std::array<WayEnd, MAX_PLANS> ends_;
    // For a hard computer: the bodies within reach of the ways on from where
    // its ways end (and those near one end), and the cells of the level the
    // bodies will still hold there (and those a way's own body would).
    std::vector<Danger> beyond_;
    mutable std::vector<Danger> onward_;
    WalkGrid::Blocked bodies_;
    mutable WalkGrid::Blocked wayCells_;
    mutable WalkGrid::Search search_;
    // For a hard computer: where the heads of the worms near are going, and
    // the ways they could go, each clear of the bodies for `clear` steps.
    static constexpr int ESCAPE_STEPS = 20;
    struct Escape {
        std::array<vec3, ESCAPE_STEPS> points;
        int clear = 0;
    };
    std::vector<vec3> prey_;
    std::vector<Escape> escapes_;
    std::vector<vec3> blocking_;
    void imagineEscapes(const Player& worm, const Player& other);
    float cutOff(const vec3* way, int length) const;
};
