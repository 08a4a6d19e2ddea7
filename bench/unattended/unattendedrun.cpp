// The unattended run: plays the real game under the current X display for a
// given time, as four players and a restless visitor would, and fails when
// the game crashes, stops drawing, logs a GL error, keeps growing in memory
// or does not end after the quit keys. Not a test: a long run on demand
// (build.sh test gives it one minute).
//
//   unattended_run SECONDS [SEED]
//
// Input: the four players' turn keys, held and released at random during
// rounds; Return for a new round, Escape for the GAME menu; the menus'
// keys, mouse moves and clicks. Every menu input goes through a model of the
// menu screens, so that nothing reaches "Quit" or "Apply" (no resolution,
// full-screen or HDR change) before the end; after a screen switch the run
// waits, counted in the game's frames, until its fade has ended, since the
// game drops a switch asked for during one. Frames are counted by
// libframecount.so, preloaded into the game; a game that shows no frame for
// HANG_SECONDS is stopped with a backtrace of every thread (gdb).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/gamedriver.h"
#include "support/heldkey.h"

namespace {

constexpr double HANG_SECONDS = 8.0;
constexpr double MEMORY_PERIOD = 3.0;
constexpr double QUIT_SECONDS = 15.0;
// A screen switch fades over a third of a second of the game's frame times,
// and the game drops a switch asked for before the fade has ended.
constexpr double FADE_SECONDS = 1.0 / 3.0;
// The game in every start of the run: small, windowed, four players on the
// keyboard and three computers.
const std::string RUN_SETTINGS =
    std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[game]\nhumans=4\n[match]\ncomputers=3\n";

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum Screen { SPLASH, MAIN, GAME, SETTINGS, GRAPHICS, SOUND, ACCESSIBILITY, ROUND };

const char* screenName(Screen s)
{
    static const char* const names[] = {"splash",   "ORBIVEX", "GAME",          "SETTINGS",
                                        "GRAPHICS", "SOUND",   "ACCESSIBILITY", "round"};
    return names[s];
}

// One menu screen as the player sees it: the items' heights (their scales
// times the item height) and what each item may be given.
struct MenuModel {
    std::vector<float> scales;
    // Items that may be activated (Return, a click) and where they lead
    // (the same screen for a value item).
    std::vector<int> activate; // -1: never
    std::vector<bool> step;     // Left/Right allowed
    // The GAME screen keeps its first item where a three-item screen has
    // it (MenuList::keepFirstAt) and stacks the rest below.
    bool firstKept = false;
    float firstY = 0.0f;
};

// The menus: activation targets are Screen values; -1 is forbidden (Quit,
// the window settings that would turn "Back" into "Apply", CONTROLS and
// NETWORK).
MenuModel model(Screen s)
{
    switch (s) {
    case MAIN: return {{1, 1, 1}, {GAME, SETTINGS, -1}, {false, false, false}};
    // NETWORK is left alone: a network game waits for others.
    case GAME:
        return {{1, 1, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 1},
                {ROUND, GAME, GAME, GAME, GAME, GAME, -1, MAIN},
                {false, true, true, true, true, true, false, false},
                true,
                0.4f};
    // CONTROLS is left alone: a random key bound to a worm would leave it
    // unsteerable by the keys this run presses.
    case SETTINGS:
        return {{1, 1, 1, 1, 1}, {GRAPHICS, SOUND, -1, ACCESSIBILITY, MAIN}, {false, false, false, false, false}};
    case GRAPHICS:
        return {{0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 1},
                {-1, -1, -1, GRAPHICS, GRAPHICS, GRAPHICS, SETTINGS},
                {false, false, false, true, true, true, false}};
    case SOUND: return {{1, 1, 1}, {SOUND, SOUND, SETTINGS}, {true, true, false}};
    case ACCESSIBILITY: return {{1, 1, 1}, {ACCESSIBILITY, ACCESSIBILITY, SETTINGS}, {true, true, false}};
    default: return {};
    }
}

// Whether the keyboard's selection may be trusted on the screen. The run
// follows the selection from its own keys and pointer moves; should it ever
// be wrong, a key on the main screen could reach Quit and one on GRAPHICS
// could change the window (Back becomes Apply). There items are activated
// only by a click on the item under the pointer, whose place is known.
bool keysAreSafe(Screen s) { return s != MAIN && s != GRAPHICS; }

// Where Escape leads from each screen (-1: nowhere we go).
int escapeTarget(Screen s)
{
    switch (s) {
    case GAME: return MAIN;
    case SETTINGS: return MAIN;
    case GRAPHICS: return SETTINGS;
    case SOUND: return SETTINGS;
    case ACCESSIBILITY: return SETTINGS;
    case ROUND: return GAME;
    default: return -1;
    }
}

// The centre of item i in menu units (items stacked from the top around 0.1).
float itemY(const MenuModel& menu, int i)
{
    float total = 0.0f;
    float above = 0.0f;
    for (size_t k = 0; k < menu.scales.size(); ++k) {
        total += 0.2f * menu.scales[k];
        if (static_cast<int>(k) < i)
            above += 0.2f * menu.scales[k];
    }
    return (menu.firstKept ? menu.firstY : 0.1f + total * 0.5f) - above;
}

long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Whether the game still runs, without collecting its exit status (which
// GameDriver::waitForExit then gives): a process that ended stays a zombie
// until then.
bool stillRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line))
        return false;
    const size_t state = line.rfind(')');
    return state != std::string::npos && state + 2 < line.size() && line[state + 2] != 'Z';
}

uint64_t framesShown(const std::string& counterFile)
{
    uint64_t frames = 0;
    std::ifstream in(counterFile, std::ios::binary);
    in.read(reinterpret_cast<char*>(&frames), sizeof frames);
    return in ? frames : 0;
}

class UnattendedRun {
public:
    UnattendedRun(double seconds, unsigned seed) : seconds_(seconds), random_(seed) {}

    int run();
    // The rounds the game recorded, copied to unattended-replays/ in the
    // working folder (emptied first): build.sh checks them with --verify in
    // this build and in the sanitizer build.
    void keepReplays();

private:
    bool fail(const std::string& why);
    bool watch();
    bool restart(const std::string& why);
    void act();
    void inRound();
    void inMenu();
    void switchTo(int target, const std::function<void()>& input);
    // Waits until the game has drawn `count` more frames; false when it
    // stopped drawing or ended first.
    bool awaitFrames(int count);
    // Until the switch just asked for has faded in completely.
    void awaitFadeEnd();
    void movePointer();
    void releaseKeys();
    // The game's input, each remembered with the screen the run believes
    // it goes to (the last ones are printed when the run fails).
    void press(const std::string& key, double settle);
    void click(int button);
    void moveTo(float x, float y);
    void remember(const std::string& what);
    bool quitAndWait();
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    double seconds_;
    std::mt19937 random_;
    GameDriver game_;
    std::string counter_;
    Screen screen_ = SPLASH;
    int selected_[ROUND + 1] = {};
    // Where the pointer rests: on an item of a screen, or (-1) off every item.
    Screen pointerScreen_ = SPLASH;
    int pointerItem_ = -1;
    std::vector<std::unique_ptr<HeldKey>> held_;
    std::deque<std::string> history_;
    float pointerX_ = 2.0f;
    float pointerY_ = 2.0f;

    uint64_t lastFrames_ = 0;
    double lastFrameTime_ = 0.0;
    double lastSample_ = 0.0;
    std::vector<long> memory_;
    int rounds_ = 0;
    int restarts_ = 0;
    long peak_ = 0;
    int inputs_ = 0;
    std::string failure_;
};

bool UnattendedRun::fail(const std::string& why)
{
    if (failure_.empty())
        failure_ = why;
    return false;
}

// Frames, memory and life of the game; false once something failed.
bool UnattendedRun::watch()
{
    if (!stillRuns(game_.pid())) {
        const int status = game_.waitForExit(5.0);
        // A clean end is the run's own doing: its input reached Quit (the
        // run follows the menus blind and can lose its place). Start again.
        if (status == 0 && restart("the game ended cleanly"))
            return true;
        return fail("the game ended during the run with status " + std::to_string(status) +
                    " (128 + n: signal n)");
    }
    const double t = now();
    const uint64_t frames = framesShown(counter_);
    if (frames != lastFrames_) {
        lastFrames_ = frames;
        lastFrameTime_ = t;
    } else if (t - lastFrameTime_ > HANG_SECONDS) {
        // Likewise Apply: the game waits on its restart notice.
        if (game_.awaitRestartNotice(0.2) != 0) {
            game_.x().key("Return");
            if (game_.waitForExit(10.0) == 0 && restart("the restart notice showed"))
                return true;
        }
        const std::string trace = threadBacktraces(game_.pid());
        std::fprintf(stderr, "Backtrace of the hung game:\n%s\n", trace.c_str());
        return fail("no frame for " + std::to_string(int(HANG_SECONDS)) + " s: the game hangs on the " +
                    screenName(screen_) + " screen");
    }
    if (t - lastSample_ >= MEMORY_PERIOD) {
        lastSample_ = t;
        memory_.push_back(residentKilobytes(game_.pid()));
        peak_ = std::max(peak_, memory_.back());
    }
    return true;
}


bool UnattendedRun::restart(const std::string& why)
{
    ++restarts_;
    remember(why + ": the game starts again");
    // What the run's input did to the settings goes with it: had it changed
    // the window (full-screen, another size), the pointer would miss the
    // game's picture in every later start.
    game_.writeSettings(RUN_SETTINGS);
    setenv("LD_PRELOAD", ORBIVEX_FRAMECOUNT_LIBRARY, 1);
    const bool started = game_.start();
    unsetenv("LD_PRELOAD");
    if (!started)
        return fail(why + ", and the game did not start again: " + game_.errors());
    releaseKeys();
    screen_ = SPLASH;
    std::fill(std::begin(selected_), std::end(selected_), 0);
    pointerScreen_ = SPLASH;
    pointerItem_ = -1;
    // Memory is judged over one game's life.
    memory_.clear();
    lastFrameTime_ = now();
    return true;
}

void UnattendedRun::switchTo(int target, const std::function<void()>& input)
{
    // The screen is not read back from the window: a menu seen over a round
    // was not told apart reliably on a loaded machine, and a wrong guess
    // led the run onto Quit. Instead nothing follows a switch before the
    // game has ended its fade, so that every switch the run asks for is made.
    input();
    awaitFadeEnd();
    screen_ = static_cast<Screen>(target);
}

bool UnattendedRun::awaitFrames(int count)
{
    const uint64_t target = framesShown(counter_) + static_cast<uint64_t>(count);
    const double end = now() + HANG_SECONDS;
    while (framesShown(counter_) < target) {
        // A game that stopped drawing is the watch's to report.
        if (now() > end || !stillRuns(game_.pid()))
            return false;
        pause(0.02);
    }
    return true;
}

void UnattendedRun::awaitFadeEnd()
{
    // Counted in frames, not seconds: on a loaded machine the game can
    // stand still for a second or more, and then handles the input that
    // waited before its next update moves the fade on, so a switch sent
    // after a fixed pause was now and then dropped and the run lost its
    // place. A frame that begins after the input was sent handles it: the
    // second frame from now has. The fade then runs on the frame times
    // from the frame before that one, so the second frame that begins once
    // a third of a second has passed has ended it.
    if (!awaitFrames(2))
        return;
    pause(FADE_SECONDS + 0.02);
    awaitFrames(2);
}

void UnattendedRun::movePointer()
{
    std::uniform_real_distribution<float> across(-0.98f, 0.98f);
    if (screen_ != ROUND && screen_ != SPLASH && chance(0.6)) {
        const MenuModel menu = model(screen_);
        const int item = pick(static_cast<int>(menu.scales.size()));
        moveTo(0.0f, itemY(menu, item));
        pointerScreen_ = screen_;
        pointerItem_ = item;
        selected_[screen_] = item;
    } else {
        // Above or below every item, anywhere across.
        const float y = chance(0.5) ? std::uniform_real_distribution<float>(0.75f, 0.98f)(random_)
                                    : std::uniform_real_distribution<float>(-0.98f, -0.6f)(random_);
        moveTo(across(random_), y);
        pointerScreen_ = screen_;
        pointerItem_ = -1;
    }
    ++inputs_;
}

void UnattendedRun::releaseKeys()
{
    if (!held_.empty())
        remember("release the turn keys");
    held_.clear();
}

void UnattendedRun::remember(const std::string& what)
{
    history_.push_back(std::string(screenName(screen_)) + ": " + what);
    if (history_.size() > 40)
        history_.pop_front();
}

void UnattendedRun::press(const std::string& key, double settle)
{
    remember(key);
    game_.key(key, settle);
}

void UnattendedRun::click(int button)
{
    remember("click " + std::to_string(button));
    game_.x().click(button);
}

void UnattendedRun::moveTo(float x, float y)
{
    // A pointer put where it already is moves nothing: the game would not
    // see it and would keep its selection.
    if (x == pointerX_ && y == pointerY_)
        x += 0.01f;
    pointerX_ = x;
    pointerY_ = y;
    remember("pointer to " + std::to_string(x) + ", " + std::to_string(y));
    game_.moveToMenu(x, y);
}

void UnattendedRun::inRound()
{
    static const char* const turnKeys[] = {"Left", "Right", "a", "d", "j", "l", "KP_4", "KP_6"};
    const int roll = pick(100);
    if (roll < 60) {
        // Turn keys: press one more, or let one go.
        if (held_.size() < 4 && chance(0.6))
        {
            const char* key = turnKeys[pick(8)];
            remember(std::string("hold ") + key);
            held_.push_back(std::make_unique<HeldKey>(key));
        }
        else if (!held_.empty())
            held_.erase(held_.begin() + pick(static_cast<int>(held_.size())));
        pause(0.15);
    } else if (roll < 75) {
        movePointer();
        if (chance(0.3))
            click(1 + pick(3));
        pause(0.1);
    } else if (roll < 90) {
        press("Return", 0.3);
        ++rounds_;
    } else {
        releaseKeys();
        switchTo(GAME, [&] { press("Escape", 0.0); });
    }
    ++inputs_;
}

void UnattendedRun::inMenu()
{
    const MenuModel menu = model(screen_);
    const int n = static_cast<int>(menu.scales.size());
    int& selected = selected_[screen_];
    const int roll = pick(100);
    ++inputs_;
    // Rounds are what the run is most for, and a random walk through the
    // longer GAME screen found one rarely (a CI run started none in a
    // minute): one time in ten the GAME screen heads for "Start" by keys.
    if (screen_ == GAME && chance(0.1)) {
        while (selected != 0) {
            press("Up", 0.2);
            selected = (selected + n - 1) % n;
        }
        if (menu.activate[0] == ROUND)
            ++rounds_;
        switchTo(menu.activate[0], [&] { press("Return", 0.0); });
        return;
    }
    if (roll < 25) {
        const bool up = chance(0.5);
        press(up ? "Up" : "Down", 0.2);
        selected = (selected + (up ? n - 1 : 1)) % n;
    } else if (roll < 45) {
        movePointer();
        pause(0.15);
    } else if (roll < 65) {
        if (menu.step[selected] && keysAreSafe(screen_))
            press(chance(0.5) ? "Left" : "Right", 0.2);
    } else if (roll < 85) {
        // Return activates the selected item, a click the one under the pointer.
        const bool byClick = (chance(0.5) || !keysAreSafe(screen_)) && pointerScreen_ == screen_;
        if (!byClick && !keysAreSafe(screen_))
            return;
        const int item = byClick ? pointerItem_ : selected;
        if (item >= 0 && menu.activate[item] < 0)
            return;
        if (item < 0) {
            click(1);
            pause(0.2);
            return;
        }
        const int target = menu.activate[item];
        if (target == GAME && screen_ == GAME && item == 0)
            return;
        if (target == ROUND)
            ++rounds_;
        switchTo(target, [&] {
            if (byClick)
                click(1);
            else
                press("Return", 0.0);
        });
    } else if (escapeTarget(screen_) >= 0) {
        switchTo(escapeTarget(screen_), [&] { press("Escape", 0.0); });
    }
}

void UnattendedRun::act()
{
    if (screen_ == SPLASH) {
        switchTo(MAIN, [&] { press("space", 0.0); });
    } else if (screen_ == ROUND) {
        inRound();
    } else {
        inMenu();
    }
}

// Back to the main screen and out with Escape; a game that does not end is
// a hang, shown with its backtrace.
bool UnattendedRun::quitAndWait()
{
    releaseKeys();
    // Escape leads from every screen towards the main one, and there out of
    // the game: pressed until the game ends (at most four are needed), so
    // that a run that lost its place among the menus still quits.
    for (int presses = 0; presses < 6 && stillRuns(game_.pid()); ++presses) {
        press("Escape", 0.0);
        awaitFadeEnd();
    }
    const double end = now() + QUIT_SECONDS;
    while (stillRuns(game_.pid()) && now() < end)
        pause(0.1);
    if (stillRuns(game_.pid())) {
        const std::string trace = threadBacktraces(game_.pid());
        std::fprintf(stderr, "Backtrace of the game that did not quit:\n%s\n", trace.c_str());
        return fail("the game did not end within " + std::to_string(int(QUIT_SECONDS)) + " s of the quit keys");
    }
    const int status = game_.waitForExit(5.0);
    return status == 0 || fail("the game ended with status " + std::to_string(status) + " after the quit keys");
}

int UnattendedRun::run()
{
    counter_ = game_.file("frames");
    const char* preload = ORBIVEX_FRAMECOUNT_LIBRARY;
    setenv("LD_PRELOAD", preload, 1);
    setenv("ORBIVEX_FRAME_COUNT_FILE", counter_.c_str(), 1);
    game_.writeSettings(RUN_SETTINGS);
    const bool started = game_.start();
    unsetenv("LD_PRELOAD");
    if (!started) {
        std::fprintf(stderr, "The game did not start: %s\n", game_.errors().c_str());
        return 1;
    }
    const double start = now();
    lastFrameTime_ = start;
    lastFrames_ = framesShown(counter_);
    if (lastFrames_ == 0) {
        std::fprintf(stderr, "No frame counted: is %s preloaded?\n", preload);
        return 1;
    }
    while (now() - start < seconds_ && watch())
        act();
    const double played = now() - start;
    const uint64_t frames = framesShown(counter_);
    if (failure_.empty())
        quitAndWait();

    keepReplays();
    const std::string log = game_.log();
    if (failure_.empty() && log.find("GLstate.") != std::string::npos)
        fail("the log holds a GL error");

    // Memory after the first quarter (the first rounds allocate what later
    // ones reuse): the last quarter may not stand well above the second.
    const long peak = peak_;
    const size_t n = memory_.size();
    long early = 0;
    long late = 0;
    if (n >= 8) {
        for (size_t i = n / 4; i < n / 2; ++i)
            early = std::max(early, memory_[i]);
        for (size_t i = n - n / 4; i < n; ++i)
            late = std::max(late, memory_[i]);
        const long allowance = std::max(16L * 1024, early / 10);
        if (failure_.empty() && late > early + allowance)
            fail("memory keeps growing: " + std::to_string(early / 1024) + " MB early, " + std::to_string(late / 1024) +
                 " MB at the end");
    }
    std::printf("unattended run: %.0f s played, %llu frames (%.1f per second), %d inputs, %d rounds started\n", played,
                static_cast<unsigned long long>(frames), frames / std::max(played, 1.0), inputs_, rounds_);
    std::printf("the game started again %d times after the run's input reached Quit or Apply\n", restarts_);
    std::printf("resident memory: peak %ld MB; %s %zu samples every %.0f s, second quarter %ld MB, last quarter %ld MB, "
                "final %ld MB\n",
                peak / 1024, restarts_ == 0 ? "over the whole run" : "of the last game", n, MEMORY_PERIOD, early / 1024,
                late / 1024, n ? memory_.back() / 1024 : 0);
    if (!failure_.empty()) {
        // The scratch folder goes with the driver: keep what the game wrote.
        std::ofstream("unattended-log.htm", std::ios::binary) << log;
        std::ofstream("unattended-stderr.txt", std::ios::binary) << game_.errors();
        std::fprintf(stderr, "The last inputs, with the screen each was meant for:\n");
        for (const std::string& line : history_)
            std::fprintf(stderr, "  %s\n", line.c_str());
        std::fprintf(stderr, "unattended run FAILED: %s (the game's log and standard error: unattended-log.htm, "
                     "unattended-stderr.txt)\n", failure_.c_str());
        return 1;
    }
    std::printf("unattended run passed\n");
    return 0;
}

void UnattendedRun::keepReplays()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all("unattended-replays", error);
    fs::create_directory("unattended-replays", error);
    int kept = 0;
    for (fs::directory_iterator it(game_.file("replays"), error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".orbivex-replay" &&
            fs::copy_file(it->path(), fs::path("unattended-replays") / it->path().filename(), error))
            ++kept;
    std::printf("%d recorded rounds kept in unattended-replays/\n", kept);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SECONDS [SEED]\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                   : static_cast<unsigned>(std::random_device()());
    std::printf("unattended run of %.0f s, seed %u\n", seconds, seed);
    std::fflush(stdout);
    return UnattendedRun(seconds, seed).run();
}
