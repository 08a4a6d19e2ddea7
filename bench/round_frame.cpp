// The frame table: whole frames of the game as the program makes them (the
// update, the screen drawn into the main target, the post-processing onto the
// window, the swap), screen by screen, each beside two floors measured in the
// same process:
//   bare  clear the window and swap;
//   copy  clear an RGBA16F target of the window's size and draw it to the
//         window with a one-read shader, then swap.
// Each game frame of a row is followed by one frame of each floor, and the
// row is printed with the medians of all three and the two ratios. Then a
// few more frames with glFinish after each pass give the row's profile: the
// screen drawn into the frame, the post-processing and the swap, apart.
// Rows: the splash, the main menu, and rounds of 2, 3 and 4 players on each
// level with worms grown to about 50 and about 300 parts, for every window
// size and every look (HDR, LDR = HDR off, NOPP = post-processing off). The
// worms grow by the game's own rules: each is given pending growth and the
// round is run (update only) until every worm is that long, under fixed
// seeds; a round in which a worm dies is set up again outside the timing.
//
// Besides the table: start-up (process start to the first presented frame
// and to the first frame of the main menu), heap allocations (operator new)
// per frame of a four-player round after warm-up, and the peak resident
// memory of a four-player round, each in a fresh process.
//
//   bench_round_frame [--sizes 1280x720,1920x1080] [--looks hdr,ldr,nopp]
//                     [--screens splash,menu,round] [--players 2,3,4]
//                     [--levels 0,1,2,3] [--lengths 50,300] [--frames N]
//                     [--no-extras] [--extras-only] [--out FILE] [--shots DIR]
//
// --shots writes each round row's last picture to DIR as a PPM named by the
// row, to compare two builds' pictures of the same rounds pixel by pixel.
// Every list option narrows the table; the defaults run all of it (long on a
// loaded machine). Times are real-time medians of --frames frames (default
// 40) after a warm-up, with glFinish after the swap. The table goes to
// stdout and to FILE (default frame_table.txt in the starting folder).
// Each window size runs in a child process of its own, since SDL 1.2 can
// only open one window. Run under a display; it finds data/ beside the bench
// folder.
#include "glbenchcontext.h"

#include "gl/fbo.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "platform/heapreuse.h"
#include "program/game.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "sdl/keyboard.h"
#include "screens/gamestate.h"
#include "screens/menustate.h"
#include "screens/splash1state.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// Counts every allocation through operator new in the process (C malloc
// calls are not seen). While `classifying`, an allocation made on behalf of
// the GL driver (llvmpipe compiling a shader variant it has not met before:
// a library of LLVM or Mesa's DRI driver on the call stack) is counted apart
// from the game's own.
namespace {
std::atomic<long> allocations{0};
std::atomic<long> driverAllocations{0};
bool classifying = false;

bool madeByDriver()
{
    void* frames[24];
    const int count = backtrace(frames, 24);
    for (int i = 2; i < count; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr &&
            (std::strstr(info.dli_fname, "LLVM") != nullptr || std::strstr(info.dli_fname, "_dri") != nullptr))
            return true;
    }
    return false;
}
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (classifying) {
        classifying = false; // backtrace may allocate on its first call
        if (madeByDriver())
            driverAllocations.fetch_add(1, std::memory_order_relaxed);
        classifying = true;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double FRAME_TIME = 1.0 / 60.0;
constexpr int WARM_UP_FRAMES = 8;

using Clock = std::chrono::steady_clock;

double nowNs()
{
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   Clock::now().time_since_epoch())
                                   .count());
}

struct Size {
    int width = 0;
    int height = 0;
};

enum Look { HDR, LDR, NOPP };
const char* const LOOK_NAMES[] = {"hdr", "ldr", "nopp"};

struct Options {
    std::vector<Size> sizes = {{1280, 720}, {1920, 1080}};
    std::vector<int> looks = {HDR, LDR, NOPP};
    std::vector<std::string> screens = {"splash", "menu", "round"};
    std::vector<int> players = {2, 3, 4};
    std::vector<int> levels = {0, 1, 2, 3};
    std::vector<int> parts = {50, 300};
    int frames = 40;
    bool table = true;
    bool extras = true;
    std::string out = "frame_table.txt";
    std::string shots; // when set, each round row's last picture goes there
    std::vector<std::string> passOn; // the list options, for the children
};

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> items;
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

std::vector<int> numbers(const std::string& list)
{
    std::vector<int> values;
    for (const auto& item : split(list))
        values.push_back(std::atoi(item.c_str()));
    return values;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

bool has(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void findData()
{
    if (!std::filesystem::exists("data/shaders")) {
        const auto binary = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(binary.parent_path().parent_path());
    }
    // The sound manager opens the audio device: none is wanted here.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

Size openWindow(Size size)
{
    findData();
    ensureBenchGLContext(size.width, size.height);
    return size;
}

// The settings every game of the table runs with.
Settings& benchSettings()
{
    static Settings settings;
    return settings;
}

void useSettings(Look look)
{
    Settings& s = benchSettings();
    s = Settings();
    s.set(Setting::RESOLUTION, 4);
    s.set(Setting::FULLSCREEN, 0);
    s.set(Setting::HDR, look != LDR);
    s.set(Setting::POST_PROCESSING, look != NOPP);
    s.set(Setting::HUMANS, 4);
    s.startRun();
}

// ---- the floors ----

// Milliseconds of one frame made by draw, the swap and glFinish.
template <class Draw> double timeOne(Draw draw)
{
    const double start = nowNs();
    draw();
    SDL_GL_SwapBuffers();
    glFinish();
    return (nowNs() - start) / 1e6;
}

struct Floors {
    double bare = 0.0;
    double copy = 0.0;
};

// The two floor frames, timed between the frames of every row so that a row
// and its floors see the same load on a shared machine.
class FloorMeter {
public:
    // The target is exactly the window's size, as the game's frame is: a
    // power-of-two one would clear nearly twice the texels.
    explicit FloorMeter(Size size)
        : size_(size), window_(true), target_(Texture::RGBA16F, false, false, Texture2D::Storage::EXACT)
    {
        target_.setMinFilter(Texture::NEAREST);
        target_.setMagFilter(Texture::NEAREST);
        target_.setImage(0, size.width, size.height, Texture::Format::RGBA, Texture::FLOAT, nullptr, false);
        frame_.color(0).attachTexture2D(target_);
    }

    // One timed frame of each floor.
    void sample()
    {
        bare_.push_back(timeOne([&] { bareFrame(); }));
        copy_.push_back(timeOne([&] { copyFrame(); }));
    }
    // The medians of the samples since the last call.
    Floors take()
    {
        const Floors floors{median(bare_), median(copy_)};
        bare_.clear();
        copy_.clear();
        return floors;
    }

private:
    void bareFrame()
    {
        window_.use();
        glViewport(0, 0, size_.width, size_.height);
        glClearColor(0.0f, 0.0f, 0.006f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void copyFrame()
    {
        frame_.use();
        glViewport(0, 0, size_.width, size_.height);
        glClearColor(0.0f, 0.0f, 0.006f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window_.use();
        GLState::current()->disable({GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST});
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Shader& copy = pool_.get("blit");
        copy.setSampler("tex", target_);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
    }

    Size size_;
    std::vector<double> bare_;
    std::vector<double> copy_;
    ShaderPool pool_;
    FBO window_;
    Texture2D target_;
    FBO frame_;
};

// ---- the game ----

// Milliseconds of a frame's passes.
struct PassTimes {
    double screen = 0.0; // the screen drawn into the frame (the scene, menus, overlays)
    double post = 0.0;   // the post-processing onto the window
    double swap = 0.0;
};

class Session {
public:
    Session(Size size, Look look) : size_(size)
    {
        useSettings(look);
        game_ = std::make_unique<Game>(benchSettings(), box2(0, 0, size.width, size.height), size.width, size.height);
        Splash1State& splash = game_->splash();
        splash.firstEye().seed(11);
        splash.secondEye().seed(12);
        game_->gameState().seedLevelChoice(7);
    }
    ~Session() { game_.reset(); }

    // Steps the game without drawing (growth, fades).
    void advance(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            steer();
            time_ += FRAME_TIME;
            game_->update(time_, FRAME_TIME);
        }
    }
    void frame()
    {
        steer();
        time_ += FRAME_TIME;
        game_->update(time_, FRAME_TIME);
        game_->draw(time_);
        SDL_GL_SwapBuffers();
        glFinish();
    }
    // One frame with a fence after each pass: what the screen, the
    // post-processing and the swap cost apart (llvmpipe renders on threads
    // of its own, so only glFinish tells when a pass is done).
    PassTimes fencedFrame()
    {
        steer();
        time_ += FRAME_TIME;
        game_->update(time_, FRAME_TIME);
        glFinish();
        const double start = nowNs();
        game_->drawScreen(time_);
        glFinish();
        const double screen = nowNs();
        game_->present();
        glFinish();
        const double post = nowNs();
        SDL_GL_SwapBuffers();
        glFinish();
        const double swap = nowNs();
        return PassTimes{(screen - start) / 1e6, (post - screen) / 1e6, (swap - post) / 1e6};
    }
    // Draws the current moment again and writes it as a binary PPM, so that
    // two builds' pictures of the same round can be compared pixel by pixel.
    void shoot(const std::string& file, Size size)
    {
        game_->draw(time_);
        std::vector<unsigned char> rgb(static_cast<size_t>(size.width) * size.height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        SDL_GL_SwapBuffers();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "bench_round_frame: cannot write %s\n", file.c_str());
            return;
        }
        std::fprintf(out, "P6\n%d %d\n255\n", size.width, size.height);
        const size_t row = static_cast<size_t>(size.width) * 3;
        for (int y = size.height - 1; y >= 0; --y)
            std::fwrite(&rgb[static_cast<size_t>(y) * row], 1, row, out);
        std::fclose(out);
    }
    // Switches screens and lets the cross-fade end.
    void show(State* state)
    {
        for (int i = 0; i < 200 && game_->state() != state; ++i) {
            game_->setState(state);
            advance(1);
        }
        advance(60);
    }

    // A round with every worm grown to about `parts` parts, drawn for a few
    // frames; false when no seed gave one without a death.
    bool newRound(int humans, int level, int parts)
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            ++attempts_;
            RoundSetup setup;
            setup.level = level;
            setup.fixedSeeds = true;
            setup.seed = seed_++;
            game_->gameState().setKeyboard(&keyboard_);
            game_->gameState().newGame(humans, 0, setup);
            if (game_->state() != &game_->gameState())
                show(&game_->gameState());
            for (const auto& p : players())
                p->setBody({p->headPart()}, parts - 1);
            // One part a 0.025 s step, a few frames to spare.
            const int steps = static_cast<int>((parts + 8) * Player::STEP / FRAME_TIME) + 2;
            for (int i = 0; i < steps && everyWormAlive() && shortestWorm() < parts; ++i)
                advance(1);
            if (everyWormAlive() && shortestWorm() >= parts)
                return true;
        }
        return false;
    }
    // A player that keeps long worms alive: each worm takes the heading
    // (straight, left or right) whose path stays clear of every body longest.
    void steer()
    {
        if (game_->state() != &game_->gameState() || game_->gameState().sceneManager() == nullptr)
            return;
        const auto& worms = players();
        for (const auto& w : worms) {
            const int i = w->index();
            keyboard_.release(benchSettings().get(Settings::leftKey(i)));
            keyboard_.release(benchSettings().get(Settings::rightKey(i)));
            if (w->state() != ALIVE || !w->hasBody())
                continue;
            const PlayerPart& h = w->headPart();
            int best = -1;
            int bestSteps = -1;
            for (int turn : {0, -1, 1}) {
                const int steps = clearSteps(*w, h, turn);
                if (steps > bestSteps) {
                    bestSteps = steps;
                    best = turn;
                }
            }
            if (best < 0)
                keyboard_.press(benchSettings().get(Settings::leftKey(i)));
            else if (best > 0)
                keyboard_.press(benchSettings().get(Settings::rightKey(i)));
        }
    }
    // Steps along a turning arc in the head's tangent plane before the path
    // comes near a body.
    int clearSteps(const Player& self, const PlayerPart& h, int turn) const
    {
        constexpr int LOOK_AHEAD = 24;
        constexpr float NEAR_SQUARED = 0.1f * 0.1f;
        const float angle = -0.15f * static_cast<float>(turn);
        vec3 forward = h.forward;
        vec3 side = h.side;
        vec3 p = h.position;
        for (int k = 1; k <= LOOK_AHEAD; ++k) {
            const vec3 f = forward * std::cos(angle) + side * std::sin(angle);
            side = side * std::cos(angle) - forward * std::sin(angle);
            forward = f;
            p = p + forward * 0.02f;
            for (const auto& q : players()) {
                if (q->state() != ALIVE)
                    continue;
                for (int j = q.get() == &self ? 12 : 0; j < q->length(); j += 2)
                    if ((p - q->part(j).position).squaredLength() < NEAR_SQUARED)
                        return k;
            }
        }
        return LOOK_AHEAD + 1;
    }
    bool everyWormAlive() const
    {
        for (const auto& p : players())
            if (p->state() != ALIVE)
                return false;
        return true;
    }
    int shortestWorm() const
    {
        int shortest = Player::MAX_PARTS;
        for (const auto& p : players())
            shortest = std::min(shortest, p->length());
        return shortest;
    }
    const std::vector<std::unique_ptr<Player>>& players() const
    {
        return game_->gameState().sceneManager()->players();
    }
    Game& game() { return *game_; }

private:
    Size size_;
    SDLKeyboard keyboard_; // nobody steers
    std::unique_ptr<Game> game_;
    double time_ = 0.0;
    uint32_t seed_ = 1;

public:
    int attempts_ = 0;
};

struct Row {
    std::string name;
    double ms = 0.0;
    PassTimes passes;
    double updateMs = 0.0;
    int partsSeen = 0;
    int restarts = 0;
    Floors floors;
};

// After a row's frames, this many more with a fence after each pass.
constexpr int FENCED_FRAMES = 16;

// The medians of each pass over fenced frames while keepGoing() holds.
template <class KeepGoing> PassTimes timePasses(Session& session, KeepGoing keepGoing)
{
    std::vector<double> screen, post, swap;
    for (int i = 0; i < FENCED_FRAMES && keepGoing(); ++i) {
        const PassTimes t = session.fencedFrame();
        screen.push_back(t.screen);
        post.push_back(t.post);
        swap.push_back(t.swap);
    }
    return PassTimes{median(screen), median(post), median(swap)};
}

// Game frames with one frame of each floor after each.
class RowTimer {
public:
    explicit RowTimer(FloorMeter& floors) : floors_(floors) { floors_.take(); }
    void frame(Session& session)
    {
        const double start = nowNs();
        session.frame();
        times_.push_back((nowNs() - start) / 1e6);
        floors_.sample();
    }
    int count() const { return static_cast<int>(times_.size()); }
    void finish(Row& row)
    {
        row.ms = median(times_);
        row.floors = floors_.take();
    }

private:
    FloorMeter& floors_;
    std::vector<double> times_;
};

Row timeScreen(const char* name, Session& session, FloorMeter& floors, int frames)
{
    Row row;
    row.name = name;
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        session.frame();
    RowTimer timer(floors);
    for (int i = 0; i < frames; ++i)
        timer.frame(session);
    timer.finish(row);
    row.passes = timePasses(session, [] { return true; });
    return row;
}

Row timeRound(Session& session, FloorMeter& floors, int humans, int level, int parts, int frames,
              const std::string& shot, Size size)
{
    Row row;
    char name[64];
    std::snprintf(name, sizeof name, "round %dp level %d %dparts", humans, level, parts);
    row.name = name;
    if (!session.newRound(humans, level, parts)) {
        row.name += " (no living round)";
        return row;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        session.frame();
    RowTimer timer(floors);
    std::vector<double> updates;
    long lengths = 0;
    for (int i = 0; i < frames; ++i) {
        if (!session.everyWormAlive()) {
            ++row.restarts;
            if (!session.newRound(humans, level, parts))
                break;
            for (int w = 0; w < 3; ++w)
                session.frame();
        }
        timer.frame(session);
        lengths += session.shortestWorm();
    }
    row.passes = timePasses(session, [&session] { return session.everyWormAlive(); });
    // The update alone (no drawing), on a few more frames.
    for (int i = 0; i < 10 && session.everyWormAlive(); ++i) {
        const double start = nowNs();
        session.advance(1);
        updates.push_back((nowNs() - start) / 1e6);
    }
    timer.finish(row);
    if (!shot.empty())
        session.shoot(shot, size);
    row.updateMs = median(updates);
    row.partsSeen = timer.count() == 0 ? 0 : static_cast<int>(lengths / timer.count());
    return row;
}

// ---- one window size, in a child process ----

void writeLine(const std::string& file, const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (FILE* f = std::fopen(file.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string formatRow(Size size, const std::string& look, const Row& row)
{
    const Floors& floors = row.floors;
    auto ms = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    std::string notes = "screen " + ms(row.passes.screen) + ", post " + ms(row.passes.post) + ", swap " +
                        ms(row.passes.swap) + " ms";
    if (row.partsSeen > 0) {
        notes += "; parts " + std::to_string(row.partsSeen) + ", update " + ms(row.updateMs) + " ms";
        if (row.restarts > 0)
            notes += ", restarts " + std::to_string(row.restarts);
    }
    char line[320];
    std::snprintf(line, sizeof line, "%4dx%-4d %-4s %-32s %8.2f %7.2f %7.2f %6.1f %6.2f  %s", size.width,
                  size.height, look.c_str(), row.name.c_str(), row.ms, floors.bare, floors.copy,
                  floors.bare > 0 ? row.ms / floors.bare : 0.0, floors.copy > 0 ? row.ms / floors.copy : 0.0,
                  notes.c_str());
    return line;
}

int runSize(const Options& options, Size size)
{
    openWindow(size);
    FloorMeter floors(size);
    for (int look : options.looks) {
        Session session(size, static_cast<Look>(look));
        const std::string lookName = LOOK_NAMES[look];
        auto emit = [&](const Row& row) { writeLine(options.out, formatRow(size, lookName, row)); };
        if (has(options.screens, "splash")) {
            session.show(&session.game().splash());
            emit(timeScreen("splash", session, floors, options.frames));
        }
        if (has(options.screens, "menu")) {
            session.show(&session.game().mainMenu());
            emit(timeScreen("main menu", session, floors, options.frames));
        }
        if (has(options.screens, "round"))
            for (int parts : options.parts)
                for (int humans : options.players)
                    for (int level : options.levels) {
                        std::string shot;
                        if (!options.shots.empty()) {
                            char file[160];
                            std::snprintf(file, sizeof file, "/%dx%d-%s-%dp-level%d-%dparts.ppm", size.width,
                                          size.height, lookName.c_str(), humans, level, parts);
                            shot = options.shots + file;
                        }
                        emit(timeRound(session, floors, humans, level, parts, options.frames, shot, size));
                    }
    }
    return 0;
}

// ---- start-up, allocations, memory: each in a fresh process ----

int runStartup(const Options& options, double processStartNs)
{
    const Size size = openWindow({1280, 720});
    useSettings(HDR);
    Game game(benchSettings(), box2(0, 0, size.width, size.height), size.width, size.height);
    game.update(FRAME_TIME, FRAME_TIME);
    game.draw(FRAME_TIME);
    SDL_GL_SwapBuffers();
    glFinish();
    const double firstFrame = (nowNs() - processStartNs) / 1e6;
    // The menu's first frame, asked for at once (the player skips the splash).
    double time = FRAME_TIME;
    for (int i = 0; i < 200 && game.state() != &game.mainMenu(); ++i) {
        game.setState(&game.mainMenu());
        time += FRAME_TIME;
        game.update(time, FRAME_TIME);
    }
    game.draw(time);
    SDL_GL_SwapBuffers();
    glFinish();
    const double menu = (nowNs() - processStartNs) / 1e6;
    char line[200];
    std::snprintf(line, sizeof line,
                  "start-up 1280x720 hdr: process start to first presented frame %.0f ms, to first main menu frame %.0f ms",
                  firstFrame, menu);
    writeLine(options.out, line);
    return 0;
}

int runAllocations(const Options& options)
{
    const Size size = openWindow({1280, 720});
    Session session(size, HDR);
    auto count = [&](const char* what, int frames) {
        for (int i = 0; i < 30; ++i)
            session.frame();
        const long before = allocations.load();
        const long driverBefore = driverAllocations.load();
        classifying = true;
        for (int i = 0; i < frames; ++i)
            session.frame();
        classifying = false;
        const long driver = driverAllocations.load() - driverBefore;
        const long game = allocations.load() - before - driver;
        char line[240];
        std::snprintf(line, sizeof line,
                      "allocations per frame after warm-up, %s: %.2f by the game (%ld in %d frames), %.2f by the GL "
                      "driver",
                      what, static_cast<double>(game) / frames, game, frames, static_cast<double>(driver) / frames);
        writeLine(options.out, line);
    };
    session.show(&session.game().splash());
    count("splash", 60);
    session.show(&session.game().mainMenu());
    count("main menu", 60);
    if (session.newRound(4, 0, 50))
        count("4-player round level 0, 50 parts", 60);
    return 0;
}

int runMemory(const Options& options)
{
    const Size size = openWindow({1280, 720});
    Session session(size, HDR);
    int frames = 0;
    // A level too small for four such worms is named, not silently left out.
    std::string played;
    std::string missed;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        std::string& list = session.newRound(4, level, 300) ? played : missed;
        list += (list.empty() ? "" : ",") + std::to_string(level);
        if (&list == &played)
            for (int i = 0; i < 60; ++i, ++frames)
                session.frame();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[300];
    std::snprintf(line, sizeof line,
                  "peak resident memory, four-player rounds 1280x720 hdr, levels %s (300 parts, %d frames%s%s): %.1f MB",
                  played.c_str(), frames, missed.empty() ? "" : "; no round kept four such worms alive on level ",
                  missed.c_str(), static_cast<double>(usage.ru_maxrss) / 1024.0);
    writeLine(options.out, line);
    return 0;
}

// ---- the parent ----

int runChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    static std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    argv.push_back(self.data());
    std::vector<std::string> copy = arguments;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_round_frame [--sizes WxH,...] [--looks hdr,ldr,nopp] [--screens splash,menu,round]\n"
                         "       [--players 2,3,4] [--levels 0,1,2,3] [--lengths 50,300] [--frames N]\n"
                         "       [--no-extras] [--extras-only] [--out FILE] [--shots DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // As the game does at start: frame times depend on it.
    keepFreedMemoryForReuse();
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        Options options;
        std::string child;
        double processStart = 0.0;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            const bool hasValue = i + 1 < args.size();
            static const std::vector<std::string> forChildren = {"--looks",   "--screens", "--players", "--levels",
                                                                 "--lengths", "--frames",  "--shots"};
            if (hasValue && has(forChildren, a)) {
                options.passOn.push_back(a);
                options.passOn.push_back(args[i + 1]);
            }
            if (a == "--no-extras")
                options.extras = false;
            else if (a == "--extras-only")
                options.table = false;
            else if (!hasValue)
                return usage();
            else if (a == "--child")
                child = args[++i];
            else if (a == "--started")
                processStart = std::atof(args[++i].c_str());
            else if (a == "--out")
                options.out = std::filesystem::absolute(args[++i]).string();
            else if (a == "--shots") {
                options.shots = std::filesystem::absolute(args[++i]).string();
                std::filesystem::create_directories(options.shots);
            }
            else if (a == "--frames")
                options.frames = std::max(1, std::atoi(args[++i].c_str()));
            else if (a == "--sizes") {
                options.sizes.clear();
                for (const auto& s : split(args[++i])) {
                    Size size;
                    if (std::sscanf(s.c_str(), "%dx%d", &size.width, &size.height) != 2)
                        return usage();
                    options.sizes.push_back(size);
                }
            } else if (a == "--looks") {
                options.looks.clear();
                for (const auto& s : split(args[++i]))
                    for (int l = HDR; l <= NOPP; ++l)
                        if (s == LOOK_NAMES[l])
                            options.looks.push_back(l);
            } else if (a == "--screens")
                options.screens = split(args[++i]);
            else if (a == "--players")
                options.players = numbers(args[++i]);
            else if (a == "--levels")
                options.levels = numbers(args[++i]);
            else if (a == "--lengths")
                options.parts = numbers(args[++i]);
            else
                return usage();
        }
        if (child == "startup")
            return runStartup(options, processStart);
        if (child == "allocations")
            return runAllocations(options);
        if (child == "memory")
            return runMemory(options);
        if (!child.empty()) {
            Size size;
            std::sscanf(child.c_str(), "%dx%d", &size.width, &size.height);
            return runSize(options, size);
        }

        if (options.out.front() != '/')
            options.out = std::filesystem::absolute(options.out).string();
        std::remove(options.out.c_str());
        writeLine(options.out, "size      look screen                              ms/frame  bare ms copy ms x bare x copy  passes (fenced frames)");
        int status = 0;
        auto run = [&](std::vector<std::string> extra) {
            extra.insert(extra.end(), options.passOn.begin(), options.passOn.end());
            extra.push_back("--out");
            extra.push_back(options.out);
            status |= runChild(extra);
        };
        if (options.table)
            for (const Size& size : options.sizes)
                run({"--child", std::to_string(size.width) + "x" + std::to_string(size.height)});
        if (options.extras) {
            char started[64];
            std::snprintf(started, sizeof started, "%.0f", nowNs());
            run({"--child", "startup", "--started", started});
            run({"--child", "allocations"});
            run({"--child", "memory"});
        }
        std::printf("table written to %s\n", options.out.c_str());
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_round_frame: %s\n", error.what());
        return 1;
    }
}
