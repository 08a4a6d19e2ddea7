// A round played through the real game: the split screen for two, three and
// four players as the window shows it, steering with held keys, a restart
// with Return and the way back to the GAME menu with Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/gamedriver.h"
#include "support/heldkey.h"
#include "support/menuscreens.h"

namespace {

double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The players' colours as the post-processed border shows them: saturated,
// one channel clearly lower than the others.
bool playerColour(int player, int r, int g, int b)
{
    switch (player) {
    case 0: return g > 170 && b > 170 && std::abs(g - b) < 60 && r + 100 < g;   // cyan
    case 1: return r > 180 && b > 150 && g < 130;                              // pink
    case 2: return g > 170 && r < 130 && b < 130;                              // green
    default: return r > 180 && g > 160 && b < 120;                             // yellow
    }
}

// One view of the split screen in window pixels (y down, ends excluded).
struct View {
    int player;
    int x0, y0, x1, y1;
};

// Where each player's view must be: player 0 always on the right, player 1
// at the left or top left. Worked out from the render area (the small test
// window is all viewport) in GL's bottom-up rows, then turned over.
std::vector<View> expectedLayout(int humans, int w, int h)
{
    const int cx = w / 2;
    const int cy = h / 2;
    auto gl = [h](int player, int x0, int y0, int x1, int y1) { return View{player, x0, h - y1, x1, h - y0}; };
    switch (humans) {
    case 2: return {gl(1, 0, 0, cx, h), gl(0, cx, 0, w, h)};
    case 3: return {gl(1, 0, cy, cx, h), gl(0, cx, cy / 2, w, (cy + h) / 2), gl(2, 0, 0, cx, cy)};
    default: return {gl(1, 0, cy, cx, h), gl(3, cx, cy, w, h), gl(2, 0, 0, cx, cy), gl(0, cx, 0, w, cy)};
    }
}

// The border of a view: at the middle of each edge, a strip as deep as the
// border, and how many of its pixels show the player's colour and how many
// another player's.
struct EdgeCount {
    const char* name;
    int own;
    int others;
};

std::array<EdgeCount, 4> borderCounts(const Screenshot& shot, const View& v)
{
    constexpr int DEPTH = 9;
    const int mx = (v.x0 + v.x1) / 2;
    const int my = (v.y0 + v.y1) / 2;
    struct Edge {
        const char* name;
        int x, y, dx, dy;
    };
    const Edge edges[4] = {{"left", v.x0, my, 1, 0},
                           {"right", v.x1 - 1, my, -1, 0},
                           {"top", mx, v.y0, 0, 1},
                           {"bottom", mx, v.y1 - 1, 0, -1}};
    std::array<EdgeCount, 4> counts{};
    for (int e = 0; e < 4; ++e) {
        counts[e] = {edges[e].name, 0, 0};
        for (int i = 0; i < DEPTH; ++i) {
            const int x = edges[e].x + edges[e].dx * i;
            const int y = edges[e].y + edges[e].dy * i;
            for (int p = 0; p < 4; ++p)
                if (playerColour(p, shot.red(x, y), shot.green(x, y), shot.blue(x, y)))
                    ++(p == v.player ? counts[e].own : counts[e].others);
        }
    }
    return counts;
}

// Every edge in the player's colour and in no other: what is wrong, or nothing.
std::string borderProblems(const Screenshot& shot, const View& v)
{
    std::string problems;
    for (const EdgeCount& e : borderCounts(shot, v))
        if (e.own < 1 || e.others > 0)
            problems += "player " + std::to_string(v.player) + " " + e.name + " edge: " + std::to_string(e.own) +
                        " own, " + std::to_string(e.others) + " other colours; ";
    return problems;
}

// A view whose border shows nowhere at its place: its worm's body is gone
// and the view is closing, or another worm won and its view is growing over it.
bool viewClosed(const Screenshot& shot, const View& v)
{
    for (const EdgeCount& e : borderCounts(shot, v))
        if (e.own > 0)
            return false;
    return true;
}

// Lit pixels (any channel above 60) in a region given in window pixels.
int litPixels(const Screenshot& shot, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::max({shot.red(x, y), shot.green(x, y), shot.blue(x, y)}) > 60)
                ++n;
    return n;
}

std::string layoutProblems(const Screenshot& shot, int humans)
{
    if (shot.empty())
        return "no picture";
    std::string problems;
    const std::vector<View> views = expectedLayout(humans, shot.width, shot.height);
    for (const View& v : views)
        problems += borderProblems(shot, v);
    if (humans == 3) {
        // Above and below player 0's view the right half is background; the
        // border's glow reaches a few pixels beyond the view.
        const View& middle = views[1];
        const int above = litPixels(shot, middle.x0 + 12, 0, shot.width, middle.y0 - 12);
        const int below = litPixels(shot, middle.x0 + 12, middle.y1 + 12, shot.width, shot.height);
        if (above > 0 || below > 0)
            problems += "lit pixels beside the middle view: " + std::to_string(above) + " above, " +
                        std::to_string(below) + " below; ";
    }
    return problems;
}

// Worms may die at once (a round can start with two of them side by side),
// and a dead worm's view closes: the layout is awaited, and after a while
// without it the round is started again with Return, as a player would.
Screenshot awaitLayout(GameDriver& game, int humans, std::string& problems)
{
    const double end = seconds() + 90.0;
    double restart = seconds() + 6.0;
    Screenshot shot;
    while (seconds() < end) {
        shot = game.grab();
        problems = layoutProblems(shot, humans);
        if (problems.empty())
            return shot;
        if (seconds() > restart) {
            game.key("Return", 0.5);
            restart = seconds() + 6.0;
        }
        pause(0.1);
    }
    return shot;
}

int newGameBlocks(const std::string& log)
{
    int n = 0;
    for (size_t at = log.find("&rarr; newGame"); at != std::string::npos; at = log.find("&rarr; newGame", at + 1))
        ++n;
    return n;
}

// A view's picture as brightness detail, for telling how it turned.
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<float> v;
    float at(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
};

// Brightness minus its 9 x 9 neighbourhood's mean: keeps the level's grid
// lines and the power-ups, drops the smooth shading and the glow.
Grey grey(const Screenshot& shot, const View& view)
{
    Grey g;
    g.width = view.x1 - view.x0;
    g.height = view.y1 - view.y0;
    const int w = g.width;
    std::vector<double> sum(static_cast<size_t>(w + 1) * (g.height + 1), 0.0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = shot.red(view.x0 + x, view.y0 + y) + shot.green(view.x0 + x, view.y0 + y) +
                             shot.blue(view.x0 + x, view.y0 + y);
            sum[static_cast<size_t>(y + 1) * (w + 1) + x + 1] = v + sum[static_cast<size_t>(y) * (w + 1) + x + 1] +
                                                                sum[static_cast<size_t>(y + 1) * (w + 1) + x] -
                                                                sum[static_cast<size_t>(y) * (w + 1) + x];
        }
    auto box = [&](int x0, int y0, int x1, int y1) {
        return sum[static_cast<size_t>(y1) * (w + 1) + x1] - sum[static_cast<size_t>(y0) * (w + 1) + x1] -
               sum[static_cast<size_t>(y1) * (w + 1) + x0] + sum[static_cast<size_t>(y0) * (w + 1) + x0];
    };
    g.v.resize(static_cast<size_t>(w) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(x - 4, 0);
            const int y0 = std::max(y - 4, 0);
            const int x1 = std::min(x + 5, w);
            const int y1 = std::min(y + 5, g.height);
            const double mean = box(x0, y0, x1, y1) / ((x1 - x0) * (y1 - y0));
            g.v[static_cast<size_t>(y) * w + x] = static_cast<float>(box(x, y, x + 1, y + 1) - mean);
        }
    return g;
}

// How far the picture of a view turned between two frames, in degrees,
// counter-clockwise as seen on the screen. The picture turns about the worm
// (it sits below the middle of its view, heading up) and scrolls while the
// worm moves, so small shifts are searched along with the angle. Angles are
// looked for within +-44 degrees: the level's grid looks alike a quarter
// turn away.
double turnBetween(const Screenshot& before, const Screenshot& after, const View& view)
{
    const Grey a = grey(before, view);
    const Grey b = grey(after, view);
    const double px = a.width / 2.0;
    const double py = a.height * 0.7;     // where the worm's head is drawn
    const double inner = a.height * 0.08; // leaves the worm out
    const double outer = a.height * 0.4;
    const int margin = 14;                // leaves the border out
    struct Sample {
        int x, y;
        float value;
    };
    std::vector<Sample> samples;
    for (int y = margin; y < a.height - margin; y += 3)
        for (int x = margin; x < a.width - margin; x += 3) {
            const double d = std::hypot(x - px, y - py);
            if (d > inner && d < outer)
                samples.push_back({x, y, a.at(x, y)});
        }
    double best = 1e30;
    double bestAngle = 0.0;
    for (int degrees = -44; degrees <= 44; degrees += 2) {
        // Screen rows grow downwards: a counter-clockwise turn on screen
        // is a clockwise one in these coordinates.
        const double t = -degrees * M_PI / 180.0;
        const double c = std::cos(t);
        const double s = std::sin(t);
        for (int ty = -8; ty <= 8; ty += 4)
            for (int tx = -8; tx <= 8; tx += 4) {
                double error = 0.0;
                int n = 0;
                for (const Sample& q : samples) {
                    const double dx = q.x - px;
                    const double dy = q.y - py;
                    const int x = static_cast<int>(std::lround(px + c * dx - s * dy + tx));
                    const int y = static_cast<int>(std::lround(py + s * dx + c * dy + ty));
                    if (x < 0 || y < 0 || x >= b.width || y >= b.height)
                        continue;
                    error += std::abs(b.at(x, y) - q.value);
                    ++n;
                }
                if (n > 0 && error / n < best) {
                    best = error / n;
                    bestAngle = degrees;
                }
            }
    }
    return bestAngle;
}

// New frames of the game as they come, each with the moment it was first seen.
struct Frames {
    std::vector<Screenshot> shots;
    std::vector<double> seen;

    // Grabs until `count` frames came within `shortGap` seconds of the one
    // before, or until `span` seconds passed.
    void collect(GameDriver& game, int count, double shortGap, double span)
    {
        const double end = seconds() + span;
        while (seconds() < end && quickPairs(shortGap) < count) {
            Screenshot shot = game.grab();
            if (shots.empty() || shot.differingPixels(shots.back(), 0.0f, 0.0f, 1.0f, 1.0f, 4) > 0) {
                shots.push_back(std::move(shot));
                seen.push_back(seconds());
            }
            pause(0.005);
        }
    }
    int quickPairs(double shortGap) const
    {
        int n = 0;
        for (size_t i = 1; i < seen.size(); ++i)
            n += seen[i] - seen[i - 1] <= shortGap ? 1 : 0;
        return n;
    }
};

// How the picture of one view turned from frame to frame.
struct Turns {
    int clockwise = 0;
    int counterClockwise = 0;
    int still = 0;

    std::string text() const
    {
        return std::to_string(clockwise) + " clockwise, " + std::to_string(counterClockwise) +
               " counter-clockwise, " + std::to_string(still) + " still";
    }
};

// A worm holding a key turns 0.15 radians every 0.025 s: over 30 degrees in
// a tenth of a second. Only frames that follow each other more quickly are
// compared, so that a turn stays within the angles looked for.
constexpr double QUICK_FRAME = 0.1;

Turns turns(const Frames& frames, const View& view)
{
    Turns t;
    for (size_t i = 1; i < frames.shots.size(); ++i) {
        if (frames.seen[i] - frames.seen[i - 1] > QUICK_FRAME)
            continue;
        const double angle = turnBetween(frames.shots[i - 1], frames.shots[i], view);
        if (angle <= -6.0)
            ++t.clockwise;
        else if (angle >= 6.0)
            ++t.counterClockwise;
        else
            ++t.still;
    }
    return t;
}

int count(const Screenshot& shot, int player)
{
    return shot.count(0.0f, 0.0f, 1.0f, 1.0f, [player](int r, int g, int b) { return playerColour(player, r, g, b); });
}

// The real game from its GAME menu, with the number of players written in
// its settings before the start.
class RoundPlay : public ::testing::Test {
protected:
    void startAtGameMenu(int humans)
    {
        game.writeSettings(std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[game]\nhumans=" +
                           std::to_string(humans) + "\n");
        ASSERT_TRUE(game.start()) << game.errors();
        game.key("space");   // splash -> main
        game.key("Return");  // "Play": the GAME menu, "Start" selected
        gameMenu = game.grab();
    }
    void startRound(int humans)
    {
        startAtGameMenu(humans);
        game.key("Return");  // "Start"
    }

    GameDriver game;
    Screenshot gameMenu;
};

TEST_F(RoundPlay, StartShowsEachPlayersFramedViewWhereTheSplitScreenPutsIt)
{
    startRound(2);
    for (int humans = 2; humans <= 4; ++humans) {
        if (humans > 2) {
            game.key("Escape");     // the GAME menu, "Start" still selected
            game.key("Down", 0.2);  // "Players"
            game.key("Right", 0.2); // one more
            game.key("Up", 0.2);    // "Start"
            game.key("Return");
        }
        std::string problems;
        const Screenshot shot = awaitLayout(game, humans, problems);
        keepScreenshot(shot, "round-" + std::to_string(humans) + "-players");
        EXPECT_EQ(problems, "") << humans << " players";
    }
    game.key("Escape");
    game.key("Escape");            // "Back" to the main screen
    game.key("Escape", 0.0);       // "Quit"
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "humans"), 4);
}

// Player 1 steers with A and D (the left view), player 0 with the arrow keys
// (the right view). A left turn swings the worm's heading to the left; the
// camera follows, so the picture turns clockwise, and the other way round.
TEST_F(RoundPlay, HeldTurnKeysTurnTheView)
{
    startRound(2);
    struct Phase {
        const char* keys[2];
        int expected[2]; // per view (player 1, player 0): -1 clockwise, 1 counter-clockwise
    };
    const Phase phases[] = {
        {{nullptr, nullptr}, {0, 0}},
        {{"a", "Right"}, {-1, 1}},
        {{"d", "Left"}, {1, -1}},
    };
    // A worm that dies closes its view and stops turning: such a trial is
    // played again in a new round.
    for (int trial = 0; trial < 8; ++trial) {
        std::string problems;
        const Screenshot start = awaitLayout(game, 2, problems);
        ASSERT_EQ(problems, "");
        const std::vector<View> views = expectedLayout(2, start.width, start.height);
        std::vector<Frames> taken(3);
        for (size_t p = 0; p < 3; ++p) {
            std::unique_ptr<HeldKey> held[2];
            for (int k = 0; k < 2; ++k)
                if (phases[p].keys[k])
                    held[k] = std::make_unique<HeldKey>(phases[p].keys[k]);
            pause(0.4); // the camera catches up with the turning worm
            taken[p].collect(game, 24, QUICK_FRAME, 30.0);
        }
        pause(1.0); // a worm that died meanwhile has its view closed by now
        if (!layoutProblems(game.grab(), 2).empty()) {
            game.key("Return", 0.5);
            continue;
        }
        for (size_t p = 0; p < 3; ++p)
            ASSERT_GE(taken[p].quickPairs(QUICK_FRAME), 12) << "too few frames in quick succession";
        // A view looking out over a bare stretch of the level shows too few
        // marks to see a turn either way: such a trial tells nothing and is
        // played again in a new round. Turn keys that did nothing would
        // leave every trial like that, and the test fails below.
        bool measurable = true;
        for (size_t v = 0; v < 2; ++v)
            for (size_t p = 1; p < 3; ++p) {
                const Turns t = turns(taken[p], views[v]);
                measurable = measurable && t.clockwise + t.counterClockwise >= 3;
            }
        if (!measurable) {
            game.key("Return", 0.5);
            continue;
        }
        for (size_t v = 0; v < 2; ++v) {
            const Turns still = turns(taken[0], views[v]);
            const int quick = still.clockwise + still.counterClockwise + still.still;
            EXPECT_LT((still.clockwise + still.counterClockwise) * 4, quick)
                << "player " << views[v].player << " holding nothing: " << still.text();
            // Where the level shows few marks most frames look unturned;
            // those that do turn must turn the right way.
            for (size_t p = 1; p < 3; ++p) {
                const Turns t = turns(taken[p], views[v]);
                const bool clockwise = phases[p].expected[v] < 0;
                const int right = clockwise ? t.clockwise : t.counterClockwise;
                const int wrong = clockwise ? t.counterClockwise : t.clockwise;
                const std::string what = "player " + std::to_string(views[v].player) + " holding " +
                                         phases[p].keys[v] + ": " + t.text() + "; holding nothing: " + still.text();
                EXPECT_GE(right, 3) << what;
                EXPECT_GE(right, 4 * wrong) << what;
                EXPECT_GT(right, still.clockwise + still.counterClockwise) << what;
            }
        }
        return;
    }
    FAIL() << "in every trial a worm died or a view showed no turn either way while its keys were held";
}

// Within a round a closed view never opens again: a round where one has
// closed is followed, after Return, by the whole split screen only if the
// round was replaced.
TEST_F(RoundPlay, ReturnReplacesARoundWithAFreshOne)
{
    startRound(4);
    // Some worm dies soon in most rounds of four; a round where none does
    // is started again after a while.
    const double end = seconds() + 180.0;
    double restart = seconds() + 20.0;
    bool closed = false;
    Screenshot shot;
    while (seconds() < end && !closed) {
        pause(0.2);
        shot = game.grab();
        for (const View& v : expectedLayout(4, shot.width, shot.height))
            closed = closed || viewClosed(shot, v);
        if (!closed && seconds() > restart) {
            game.key("Return", 0.5);
            restart = seconds() + 20.0;
        }
    }
    ASSERT_TRUE(closed) << "no view closed";
    keepScreenshot(shot, "round-view-closed");
    const int rounds = newGameBlocks(game.log());

    // The fresh round shows every view at once (a worm that dies at the
    // start closes its view only over the next half second).
    game.key("Return", 0.0);
    Frames after;
    after.collect(game, 1000, 1.0, 2.0);
    std::string problems = "no frame";
    for (const Screenshot& frame : after.shots) {
        problems = layoutProblems(frame, 4);
        if (problems.empty())
            break;
    }
    EXPECT_EQ(problems, "");
    EXPECT_EQ(newGameBlocks(game.log()), rounds + 1);
}

TEST_F(RoundPlay, EscapeShowsTheGameMenuOverTheFadingRound)
{
    startRound(2);
    // The round fades out behind the menu within a third of a second; on a
    // slow machine a frame may take that long, so a missed fade is tried
    // again with a new round ("Start" is still selected).
    bool sawFade = false;
    Frames fade;
    int rounds = 0;
    for (int attempt = 0; attempt < 5 && !sawFade; ++attempt) {
        if (attempt > 0)
            game.key("Return");
        std::string problems;
        awaitLayout(game, 2, problems);
        ASSERT_EQ(problems, "");
        rounds = newGameBlocks(game.log());
        game.key("Escape", 0.0);
        fade = Frames();
        fade.collect(game, 1000, 1.0, 2.0);
        // The menu over the round: its title coming up while both views
        // are still framed in their players' colours.
        for (const Screenshot& shot : fade.shots)
            if (titlePixels(shot) > 100 && count(shot, 0) > 500 && count(shot, 1) > 500) {
                keepScreenshot(shot, "round-behind-menu");
                sawFade = true;
            }
    }
    EXPECT_TRUE(sawFade);
    ASSERT_FALSE(fade.shots.empty());
    const Screenshot& menu = fade.shots.back();
    EXPECT_GT(titlePixels(menu), 300);
    EXPECT_LT(titleDifference(menu, gameMenu), 150);
    // The menu's own creatures show little pink: the round is no longer drawn.
    EXPECT_LT(count(menu, 1), 300);
    // Leaving play neither ended nor replaced the round.
    EXPECT_TRUE(game.running());
    EXPECT_EQ(newGameBlocks(game.log()), rounds);
}

} // namespace
