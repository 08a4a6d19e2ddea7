#include "scene/computerpilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "math/ray.h"
#include "scene/powerup.h"
#include "scene/scenemanager.h"
#include "scene/wormcolours.h"

namespace {

// The ways of holding the keys a computer weighs before each step: held
// turns, short and longer swerves, and a straight run before a turn.
struct PlanShape {
    int first;
    int firstSteps; // -1: for the whole horizon
    int then;
};
constexpr PlanShape PLANS[] = {
    {0, -1, 0}, {-1, -1, 0}, {1, -1, 0}, {-1, 5, 0}, {1, 5, 0},
    {-1, 11, 0}, {1, 11, 0}, {0, 8, -1}, {0, 8, 1},
};
// A hard computer also weighs quick jinks, wider swerves and a turn after a
// short or a long straight run.
constexpr PlanShape HARD_PLANS[] = {
    {0, -1, 0}, {-1, -1, 0}, {1, -1, 0}, {-1, 5, 0}, {1, 5, 0},
    {-1, 11, 0}, {1, 11, 0}, {0, 8, -1}, {0, 8, 1},
    {-1, 2, 0}, {1, 2, 0}, {-1, 17, 0}, {1, 17, 0}, {0, 4, -1}, {0, 4, 1}, {0, 14, -1}, {0, 14, 1},
};
// An easy computer thinks again only every so many steps, and every so
// often looks away for a while, holding its key.
constexpr int EASY_THOUGHT_STEPS = 4;
constexpr int EASY_DISTRACTION_STEPS = 120;
constexpr int EASY_DISTRACTED_STEPS = 24;
// An easy computer minds only so many parts of its own body behind the head.
constexpr int EASY_SELF_SIGHT = 16;

// A hard computer goes after another worm near enough: it heads for where
// the other's head will be in so many steps, and imagines the other going a
// few ways of its own; it likes a way whose body would lie across them, and
// most a way that would leave the other no way clear for long.
constexpr float PREY_RANGE = 1.6f;
constexpr int PREY_LEAD_STEPS = 22;
constexpr float CHASE = 2.0f;
constexpr float CUT = 3.0f;
constexpr float TRAP = 15.0f;
constexpr PlanShape PREY_PLANS[] = {
    {0, -1, 0}, {-1, -1, 0}, {1, -1, 0}, {-1, 6, 0}, {1, 6, 0}, {0, 6, -1}, {0, 6, 1},
};

// A way that runs into a body loses this, minus one for every step it
// survives before; nothing else a way can earn comes near it.
constexpr float CRASH = 1000.0f;
// Room: bodies nearer than this to an imagined head cost score.
constexpr float ROOM = 0.3f;
// Food eaten along a way is worth this, more when eaten sooner.
constexpr float MEAL = 6.0f;
// Another worm's head is seen going on straight for so many steps (a hard
// computer sees it further).
constexpr int HEAD_LEAD_STEPS = 10;
constexpr int HARD_HEAD_LEAD_STEPS = 16;
// A way that passes nearer to a body than the worm's temper likes.
constexpr float CLOSE_CALL = 20.0f;
// Bodies within this ahead of where a way ends cost score.
constexpr float AHEAD = 0.7f;
constexpr float BLOCKED = 0.1f;
// Keeping the key it holds avoids dithering between two equal ways.
constexpr float STEADINESS = 0.05f;

} // namespace

Temper ComputerPilot::temperOf(int computer)
{
    // A hungry one, a careful one that looks further, one in between.
    static const Temper TEMPERS[COMPUTER_KINDS] = {
        {1.6f, 240, 0.02f, 22},
        {0.6f, 150, 0.05f, 28},
        {1.0f, 220, 0.03f, 24},
    };
    return TEMPERS[std::clamp(computer, 0, COMPUTER_KINDS - 1)];
}

ComputerPilot::ComputerPilot(const SceneManager& scene, Temper temper, Skill skill)
    : scene_(&scene), temper_(temper), skill_(skill)
{
    if (skill_ == Skill::EASY) {
        // Short-sighted, careless and greedy: it grows fast and forgets
        // its tail.
        temper_.horizon = std::max(1, temper_.horizon / 3);
        temper_.greed *= 6.0f;
        temper_.appetite *= 3;
    }
    else if (skill_ == Skill::HARD)
        temper_.horizon += temper_.horizon / 2;
}

int ComputerPilot::decide(const Player& worm)
{
    if (!worm.hasBody())
        return 0;
    if (skill_ == Skill::EASY) {
        const int step = stepsSinceThought_++;
        if (step % EASY_THOUGHT_STEPS != 0 || step % EASY_DISTRACTION_STEPS < EASY_DISTRACTED_STEPS)
            return lastInput_;
    }
    lookAround(worm);
    float best = 0.0f;
    int choice = 0;
    bool first = true;
    const bool hard = skill_ == Skill::HARD;
    const PlanShape* const plans = hard ? HARD_PLANS : PLANS;
    const size_t planCount = hard ? std::size(HARD_PLANS) : std::size(PLANS);
    for (size_t p = 0; p < planCount; ++p) {
        const PlanShape& shape = plans[p];
        const Plan plan{shape.first, shape.firstSteps < 0 ? temper_.horizon : shape.firstSteps, shape.then};
        float score = judge(worm, plan);
        if (plan.first == lastInput_)
            score += STEADINESS;
        if (first || score > best) {
            best = score;
            choice = plan.first;
            first = false;
        }
    }
    lastInput_ = choice;
    return choice;
}

// What is on screen near enough to matter within the horizon: the living
// worms' balls and where their heads are going, and every power-up.
void ComputerPilot::lookAround(const Player& worm)
{
    near_.clear();
    far_.clear();
    food_.clear();
    prey_.clear();
    escapes_.clear();
    const vec3 head = worm.headPart().position;
    // The imagined steps never lengthen beyond the present or the cruising one.
    const float travel =
        static_cast<float>(temper_.horizon) * std::max(worm.stepLength(), Player::CRUISE_STEP_LENGTH);
    const float nearSquared = (travel + ROOM) * (travel + ROOM);
    const float farSquared = (travel + AHEAD) * (travel + AHEAD);
    const int horizon = temper_.horizon;
    // Near ones are looked at in every imagined step, far ones only where a way ends.
    auto see = [&](vec3 p, int from, int until) {
        const float ds = (p - head).squaredLength();
        if (ds <= nearSquared)
            near_.push_back({p, from, until});
        else if (ds <= farSquared)
            far_.push_back({p, from, until});
    };
    for (const auto& other : scene_->players()) {
        if (other->state() == DEAD || !other->hasBody())
            continue;
        const bool self = other.get() == &worm;
        // Its own tail moves away as it crawls, once its growth is used up.
        const int shrinkFrom = worm.growth();
        const int seen = self && skill_ == Skill::EASY ? std::min(other->length(), EASY_SELF_SIGHT) : other->length();
        for (int j = self ? 1 : 0; j < seen; ++j) {
            const vec3 p = other->part(j).position;
            if (!self) {
                see(p, 1, horizon);
                continue;
            }
            // Own part j is j + k parts behind the head after k steps: deadly
            // from SELF_SKIP on, and gone once the tail has passed it.
            const int from = std::max(1, Player::SELF_SKIP - j);
            const int until = worm.length() - j + shrinkFrom - 1;
            if (from <= until)
                see(p, from, until);
        }
        if (!self) {
            const PlayerPart& h = other->headPart();
            const int lead = skill_ == Skill::HARD ? HARD_HEAD_LEAD_STEPS : HEAD_LEAD_STEPS;
            for (int k = 1; k <= lead; ++k)
                see(h.position + h.forward * (Player::CRUISE_STEP_LENGTH * k), k, horizon);
            if (skill_ == Skill::HARD && other->state() == ALIVE &&
                (h.position - head).squaredLength() < PREY_RANGE * PREY_RANGE) {
                prey_.push_back(h.position + h.forward * (Player::CRUISE_STEP_LENGTH * PREY_LEAD_STEPS));
                imagineEscapes(worm, *other);
            }
        }
    }
    for (int i = 0; i < scene_->activePowerups(); ++i)
        food_.push_back(scene_->powerup(i).position());
}

float ComputerPilot::judge(const Player& worm, const Plan& plan) const
{
    const PlayerPart& start = worm.headPart();
    Imagined head{start.position, start.normal, start.forward, start.side, worm.stepLength()};
    constexpr float deadlySquared = Player::BODY_HIT_DISTANCE * Player::BODY_HIT_DISTANCE;
    const float berth = Player::BODY_HIT_DISTANCE + temper_.caution;
    const float berthSquared = berth * berth;
    const int horizon = temper_.horizon;
    float score = 0.0f;
    float closeCalls = 0.0f;
    int eatenAt = 0;
    int reached = 0;
    vec3 way[MAX_WAY];
    for (int k = 1; k <= horizon; ++k) {
        const int input = k <= plan.firstSteps ? plan.first : plan.then;
        if (!imagineStep(head, input))
            break;
        reached = k;
        if (k <= MAX_WAY)
            way[k - 1] = head.position;
        // Crowding: how much body lies how near around the head. It costs
        // more the more careful the worm is.
        float crowding = 0.0f;
        for (const Danger& d : near_) {
            if (k < d.fromStep || k > d.untilStep)
                continue;
            const float ds = (d.position - head.position).squaredLength();
            if (ds < deadlySquared)
                return -CRASH + static_cast<float>(k);
            if (ds < berthSquared)
                closeCalls += 1.0f;
            if (ds < ROOM * ROOM)
                crowding += ROOM - std::sqrt(ds);
        }
        score -= crowding * (0.5f + 20.0f * temper_.caution) / static_cast<float>(horizon);
        if (eatenAt == 0) {
            for (const vec3& f : food_) {
                if ((f - head.position).squaredLength() < Player::POWERUP_REACH * Player::POWERUP_REACH) {
                    eatenAt = k;
                    break;
                }
            }
        }
    }
    // Passing closer to a body than the worm's temper likes is almost as bad
    // as running into it, and the room ahead at the end of the way counts
    // too: a way into a pocket of bodies is a trap however long it is clear.
    score -= CLOSE_CALL * std::min(closeCalls, 1.0f) + BLOCKED * blockedAhead(head, reached);
    // A long body is a danger to its owner: hunger fades as the worm grows,
    // and past its appetite a worm keeps away from food.
    const float fill = static_cast<float>(worm.length() + worm.growth()) / static_cast<float>(temper_.appetite);
    const float hunger = temper_.greed * std::max(-0.5f, 1.0f - fill);
    for (const vec3& p : prey_)
        score -= CHASE * (p - head.position).length();
    if (!escapes_.empty())
        score += cutOff(way, std::min(reached, MAX_WAY));
    if (eatenAt > 0)
        return score + hunger * MEAL * (2.0f - static_cast<float>(eatenAt) / static_cast<float>(horizon));
    // No food within reach: nearer is better.
    float nearestFood = 1e9f;
    for (const vec3& f : food_)
        nearestFood = std::min(nearestFood, (f - head.position).squaredLength());
    if (!food_.empty())
        score -= hunger * std::sqrt(nearestFood);
    return score;
}

// The ways another worm near a hard computer could go, each as far as it is
// clear of the bodies on the level now.
void ComputerPilot::imagineEscapes(const Player& worm, const Player& other)
{
    const PlayerPart& h = other.headPart();
    const float reach = ESCAPE_STEPS * Player::BOOSTED_STEP_LENGTH + Player::BODY_HIT_DISTANCE;
    blocking_.clear();
    for (const Player* p : {&other, &worm})
        for (int j = p == &other ? Player::SELF_SKIP : 1; j < p->length(); ++j)
            if ((p->part(j).position - h.position).squaredLength() < reach * reach)
                blocking_.push_back(p->part(j).position);
    constexpr float deadlySquared = Player::BODY_HIT_DISTANCE * Player::BODY_HIT_DISTANCE;
    for (const PlanShape& shape : PREY_PLANS) {
        Escape e;
        Imagined at{h.position, h.normal, h.forward, h.side, other.stepLength()};
        for (int m = 1; m <= ESCAPE_STEPS && imagineStep(at, shape.firstSteps < 0 || m <= shape.firstSteps ? shape.first : shape.then); ++m) {
            bool hit = false;
            for (const vec3& b : blocking_)
                hit = hit || (b - at.position).squaredLength() < deadlySquared;
            if (hit)
                break;
            e.points[static_cast<size_t>(e.clear++)] = at.position;
        }
        escapes_.push_back(e);
    }
}

// What a way earns by cutting the worms near off: more the more of their
// ways its body would stop and the sooner, and a trap's worth when none of
// them would stay clear for half as long as they are imagined.
float ComputerPilot::cutOff(const vec3* way, int length) const
{
    constexpr float deadlySquared = Player::BODY_HIT_DISTANCE * Player::BODY_HIT_DISTANCE;
    int longest = 0;
    float stopped = 0.0f;
    for (const Escape& e : escapes_) {
        int clear = e.clear;
        // The way's body lies there before the other's head gets there.
        for (int m = 0; m < clear; ++m)
            for (int k = 0; k < std::min(m, length); ++k)
                if ((way[k] - e.points[static_cast<size_t>(m)]).squaredLength() < deadlySquared) {
                    clear = m;
                    break;
                }
        longest = std::max(longest, clear);
        stopped += 1.0f - static_cast<float>(clear) / static_cast<float>(ESCAPE_STEPS);
    }
    return CUT * stopped / static_cast<float>(escapes_.size()) + (longest < ESCAPE_STEPS / 2 ? TRAP : 0.0f);
}

// Bodies ahead of and beside an imagined head, the nearer the more: what
// the worm would have to find its way through after the end of a way.
float ComputerPilot::blockedAhead(const Imagined& head, int step) const
{
    float blocked = 0.0f;
    for (const std::vector<Danger>* list : {&near_, &far_}) {
        for (const Danger& d : *list) {
            if (step < d.fromStep || step > d.untilStep)
                continue;
            const vec3 offset = d.position - head.position;
            const float ds = offset.squaredLength();
            if (ds < AHEAD * AHEAD && offset.dot(head.forward) > -0.3f * AHEAD)
                blocked += AHEAD - std::sqrt(ds);
        }
    }
    return blocked;
}

// The worm's own step, approximated: the same turn and step length, then
// the head set down on the ground below the new place (or on a wall met on
// the way) at the head's clearance.
bool ComputerPilot::imagineStep(Imagined& head, int input) const
{
    head.stepLength = Player::relaxedStepLength(head.stepLength, input != 0);
    Player::turnHeading(static_cast<float>(input), head.forward, head.side);
    float t = 0.0f;
    vec3 point, normal;
    const bool wall = scene_->raycastSurfaces(ray(head.position, head.forward), t, point, normal) &&
                      t < head.stepLength + Player::BALL_RADIUS;
    if (!wall) {
        const vec3 ahead = head.position + head.forward * head.stepLength;
        // Over a sharp rim the ground below is gone: look back towards the
        // ground under the last place instead.
        if (!scene_->raycastSurfaces(ray(ahead, -head.normal), t, point, normal)) {
            const vec3 back = (head.position - head.normal * Player::CLEARANCE - ahead).normalized();
            if (!scene_->raycastSurfaces(ray(ahead, back), t, point, normal))
                return false;
        }
    }
    head.position = point + normal * Player::CLEARANCE;
    head.normal = normal;
    head.side = head.forward.cross(normal).normalized();
    head.forward = normal.cross(head.side).normalized();
    return true;
}
