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

// A hard computer also asks where a way leaves it, two ways. From the way's
// end it imagines a few ways on: when none of them stays clear of the bodies
// for long, there is a wall ahead it would see too late. And on the level's
// grid of places (scene/walkgrid.h) it counts the room left there, walled by
// the bodies that will still lie there and by the way's own body: a head
// needs room for about its body's length to go on, or the way leads into a
// pocket it cannot leave again (for a long worm, mostly a coil of its own
// body: what kills computers that play well). Each costs up to TRAPPED.
constexpr int ONWARD_STEPS = 60;
constexpr PlanShape ONWARD_PLANS[] = {
    {0, -1, 0}, {-1, -1, 0}, {1, -1, 0}, {-1, 10, 0}, {1, 10, 0},
};
constexpr float TRAPPED = 100.0f;
static_assert(std::size(HARD_PLANS) <= 17 && std::size(PLANS) <= 17, "ComputerPilot::MAX_PLANS");
constexpr float POCKET_CELLS_PER_PART = 1.5f;
constexpr int POCKET_CELLS = 100;
// Other worms' bodies are seen where they lie for every imagined step.
constexpr int FOR_GOOD = 1 << 20;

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
    const bool hard = skill_ == Skill::HARD;
    const PlanShape* const plans = hard ? HARD_PLANS : PLANS;
    const int planCount = static_cast<int>(hard ? std::size(HARD_PLANS) : std::size(PLANS));
    std::array<float, MAX_PLANS> scores;
    for (int p = 0; p < planCount; ++p) {
        const PlanShape& shape = plans[p];
        const Plan plan{shape.first, shape.firstSteps < 0 ? temper_.horizon : shape.firstSteps, shape.then};
        scores[static_cast<size_t>(p)] = judge(worm, plan, ends_[static_cast<size_t>(p)]);
        if (plan.first == lastInput_)
            scores[static_cast<size_t>(p)] += STEADINESS;
    }
    // The best way, the first of equals. Where a hard computer's ways end
    // costs work and can only lower a score, so it is weighed for the ways
    // that could still come out best, best first.
    std::array<int, MAX_PLANS> order;
    for (int p = 0; p < planCount; ++p)
        order[static_cast<size_t>(p)] = p;
    if (hard)
        std::stable_sort(order.begin(), order.begin() + planCount,
                         [&](int a, int b) { return scores[static_cast<size_t>(a)] > scores[static_cast<size_t>(b)]; });
    float best = 0.0f;
    int bestPlan = -1;
    for (int i = 0; i < planCount; ++i) {
        const int p = order[static_cast<size_t>(i)];
        float score = scores[static_cast<size_t>(p)];
        if (hard) {
            if (bestPlan >= 0 && score < best)
                break;
            score -= trapCost(worm, ends_[static_cast<size_t>(p)]);
        }
        if (bestPlan < 0 || score > best || (score == best && p < bestPlan)) {
            best = score;
            bestPlan = p;
        }
    }
    const int choice = plans[bestPlan].first;
    lastInput_ = choice;
    return choice;
}

// What is on screen near enough to matter within the horizon: the living
// worms' balls and where their heads are going, and every power-up.
void ComputerPilot::lookAround(const Player& worm)
{
    near_.clear();
    far_.clear();
    beyond_.clear();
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
    const bool hard = skill_ == Skill::HARD;
    const float onward = travel + ONWARD_STEPS * Player::BOOSTED_STEP_LENGTH + Player::BODY_HIT_DISTANCE;
    auto see = [&](vec3 p, int from, int until) {
        const float ds = (p - head).squaredLength();
        if (hard && ds <= onward * onward)
            beyond_.push_back({p, from, until});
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
                see(p, 1, FOR_GOOD);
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
                see(h.position + h.forward * (Player::CRUISE_STEP_LENGTH * k), k, FOR_GOOD);
            if (skill_ == Skill::HARD && other->state() == ALIVE &&
                (h.position - head).squaredLength() < PREY_RANGE * PREY_RANGE) {
                prey_.push_back(h.position + h.forward * (Player::CRUISE_STEP_LENGTH * PREY_LEAD_STEPS));
                imagineEscapes(worm, *other);
            }
        }
    }
    if (hard) {
        // The bodies on the level's grid as they will lie where the ways end:
        // the others' as they are, its own but for the tail gone by then.
        const WalkGrid& grid = scene_->walkGrid();
        grid.prepare(bodies_);
        for (const auto& other : scene_->players()) {
            if (other->state() == DEAD || !other->hasBody())
                continue;
            const int kept = other.get() == &worm ? worm.length() + worm.growth() - horizon : other->length();
            for (int j = 0; j < std::min(kept, other->length()); ++j)
                grid.blockAround(other->part(j).position, Player::BODY_HIT_DISTANCE, bodies_);
        }
    }
    for (int i = 0; i < scene_->activePowerups(); ++i)
        food_.push_back(scene_->powerup(i).position());
}

float ComputerPilot::judge(const Player& worm, const Plan& plan, WayEnd& end) const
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
    vec3* const way = end.way.data();
    end.reached = 0;
    for (int k = 1; k <= horizon; ++k) {
        const int input = k <= plan.firstSteps ? plan.first : plan.then;
        if (!imagineStep(head, input))
            break;
        reached = k;
        if (k <= MAX_WAY)
            way[k - 1] = head.position;
        end.head = head;
        end.reached = k;
        // Crowding: how much body lies how near around the head. It costs
        // more the more careful the worm is.
        float crowding = 0.0f;
        for (const Danger& d : near_) {
            if (k < d.fromStep || k > d.untilStep)
                continue;
            const float ds = (d.position - head.position).squaredLength();
            if (ds < deadlySquared) {
                end.reached = 0;
                return -CRASH + static_cast<float>(k);
            }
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

// What it costs a hard computer to be where a way ends (see TRAPPED). A way
// that ends early crashed or lost the ground, and pays for that already.
float ComputerPilot::trapCost(const Player& worm, const WayEnd& end) const
{
    if (end.reached < temper_.horizon)
        return 0.0f;
    const int need = static_cast<int>(POCKET_CELLS_PER_PART * static_cast<float>(worm.length() + worm.growth())) +
                     POCKET_CELLS;
    const float onward = static_cast<float>(onwardRoom(end.head, end.reached)) / ONWARD_STEPS;
    const float room = static_cast<float>(pocketRoom(end, need)) / static_cast<float>(need);
    return TRAPPED * ((1.0f - onward) + (1.0f - room));
}

// How many steps the longest of a few ways on from the end of a way stays
// clear of the bodies, at most ONWARD_STEPS.
int ComputerPilot::onwardRoom(const Imagined& end, int step) const
{
    constexpr float deadlySquared = Player::BODY_HIT_DISTANCE * Player::BODY_HIT_DISTANCE;
    const float reach = ONWARD_STEPS * Player::BOOSTED_STEP_LENGTH + Player::BODY_HIT_DISTANCE;
    onward_.clear();
    for (const Danger& d : beyond_)
        if (step + ONWARD_STEPS >= d.fromStep && step < d.untilStep &&
            (d.position - end.position).squaredLength() < reach * reach)
            onward_.push_back(d);
    int longest = 0;
    for (const PlanShape& shape : ONWARD_PLANS) {
        Imagined at = end;
        int clear = 0;
        for (int m = 1; m <= ONWARD_STEPS; ++m) {
            if (!imagineStep(at, shape.firstSteps < 0 || m <= shape.firstSteps ? shape.first : shape.then))
                break;
            const bool hit = std::any_of(onward_.begin(), onward_.end(), [&](const Danger& d) {
                return step + m >= d.fromStep && step + m <= d.untilStep &&
                       (d.position - at.position).squaredLength() < deadlySquared;
            });
            if (hit)
                break;
            clear = m;
        }
        longest = std::max(longest, clear);
        if (longest == ONWARD_STEPS)
            break;
    }
    return longest;
}

// The cells a head at the end of a way could still reach, counted up to
// `need`: the bodies that will still lie there and the way's own body (but
// for its last parts, which cannot kill the head) are the walls.
int ComputerPilot::pocketRoom(const WayEnd& end, int need) const
{
    const WalkGrid& grid = scene_->walkGrid();
    grid.prepare(wayCells_);
    for (int k = 0; k < std::min(end.reached, MAX_WAY) - Player::SELF_SKIP; ++k)
        grid.blockAround(end.way[static_cast<size_t>(k)], Player::BODY_HIT_DISTANCE, wayCells_);
    return grid.room(grid.cellAt(end.head.position), bodies_, wayCells_, need, search_);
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
