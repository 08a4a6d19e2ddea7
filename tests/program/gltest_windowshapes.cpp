// The whole Game on windows wider than 16:9 and taller than 5:4, where the
// game area is letterboxed: with and without post-processing, a menu and a
// winner's view must sit inside the centred game area, and the bands beside
// it must stay black. The game only opens windows of its resolution table,
// so the Game is driven here on a real window and the frame is read back
// from the window's own framebuffer, as the player would see it.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "program/game.h"
#include "program/viewportfit.h"
#include "res/settings.h"
#include "scene/roundsetup.h"
#include "sdl/keyboard.h"
#include "screens/gamestate.h"
#include "screens/menustate.h"
#include "support/glcontext.h"
#include "support/menuscreens.h"
#include "support/xdisplay.h"

namespace {

// One window that holds every shape below: each shape uses its bottom-left
// corner, which is where GL puts a window of that size.
constexpr int WINDOW_WIDTH = 2000;
constexpr int WINDOW_HEIGHT = 1000;

struct Shape {
    const char* name;
    int width;
    int height;
    bool postProcessing;
};

const Shape SHAPES[] = {
    {"wide", 2000, 800, true},
    {"wide_direct", 2000, 800, false},
    {"tall", 800, 1000, true},
    {"tall_direct", 800, 1000, false},
};

// A box in window pixels with y down (rows of a Screenshot), ends excluded.
struct Rows {
    int x0, y0, x1, y1;
};

template <class Test>
int countIn(const Screenshot& shot, const Rows& r, Test test)
{
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (test(shot.red(x, y), shot.green(x, y), shot.blue(x, y)))
                ++n;
    return n;
}

bool notBlack(int r, int g, int b) { return r > 8 || g > 8 || b > 8; }
// The lone worm's border: player 0's cyan, plain or post-processed.
bool cyan(int r, int g, int b) { return g > 120 && b > 120 && r < g - 20; }

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class WindowShape : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override
    {
        ensureGLContext(WINDOW_WIDTH, WINDOW_HEIGHT);
        const SDL_Surface* window = SDL_GetVideoSurface();
        if (window->w < WINDOW_WIDTH || window->h < WINDOW_HEIGHT)
            GTEST_SKIP() << "needs a " << WINDOW_WIDTH << "x" << WINDOW_HEIGHT
                         << " window; an earlier test of this process opened a smaller one (ctest runs each "
                            "test in a process of its own)";
        const Shape& shape = GetParam();
        s.set(Setting::RESOLUTION, 4);
        s.set(Setting::FULLSCREEN, 0);
        s.set(Setting::POST_PROCESSING, shape.postProcessing);
        s.startRun();
        // A window used by an earlier shape of this process starts black again.
        for (int i = 0; i < 2; ++i) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapBuffers();
        }
        game = std::make_unique<Game>(s, viewportfit::fit(shape.width, shape.height, 0.0), shape.width, shape.height);
        // The game area in rows of the shape's window.
        const box2 a = viewportfit::fit(shape.width, shape.height, 0.0);
        area = {a.x0, shape.height - a.y1, a.x1, shape.height - a.y0};
    }
    void TearDown() override { game.reset(); }

    Settings s;

    void run(double seconds)
    {
        constexpr double STEP = 0.05;
        for (double t = 0.0; t < seconds; t += STEP) {
            time += STEP;
            game->update(time, STEP);
            game->draw(time);
            SDL_GL_SwapBuffers();
        }
    }

    // Draws one more frame and reads the shape's window from the back buffer.
    Screenshot frame(const std::string& name)
    {
        time += 0.05;
        game->update(time, 0.05);
        game->draw(time);
        const Shape& shape = GetParam();
        Screenshot shot;
        shot.width = shape.width;
        shot.height = shape.height;
        std::vector<uint32_t> rows(static_cast<size_t>(shape.width) * shape.height);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, shape.width, shape.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        shot.pixels.resize(rows.size());
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x)
                shot.pixels[static_cast<size_t>(y) * shape.width + x] =
                    rows[static_cast<size_t>(shape.height - 1 - y) * shape.width + x] | 0xFF000000u;
        SDL_GL_SwapBuffers();
        keepScreenshot(shot, std::string("shape-") + shape.name + "-" + name);
        return shot;
    }

    // Pixels that are not black in the bands beside or above and below the game area.
    int litBandPixels(const Screenshot& shot) const
    {
        return countIn(shot, {0, 0, shot.width, area.y0}, notBlack)
            + countIn(shot, {0, area.y1, shot.width, shot.height}, notBlack)
            + countIn(shot, {0, area.y0, area.x0, area.y1}, notBlack)
            + countIn(shot, {area.x1, area.y0, shot.width, area.y1}, notBlack);
    }

    std::unique_ptr<Game> game;
    Rows area{};
    double time = 0.0;
};

// A run of columns that hold title-coloured pixels.
struct TitleRun {
    int first = 0;
    int last = -1;
    int pixels = 0;
};

// The run of `band` with the most title-coloured pixels, where runs are
// apart when more than `gap` columns between them hold none: the title's
// letters are close together, while a monster's pixel of the same colour
// that strays into the band lies far from them and must not pull the
// title's measure aside.
TitleRun titleColumns(const Screenshot& shot, const Rows& band, int gap)
{
    using Run = TitleRun;
    Run best;
    Run run;
    for (int x = band.x0; x < band.x1; ++x) {
        int n = 0;
        for (int y = band.y0; y < band.y1; ++y)
            n += titleColour(shot.red(x, y), shot.green(x, y), shot.blue(x, y)) ? 1 : 0;
        if (n == 0)
            continue;
        if (run.pixels == 0 || x - run.last > gap + 1)
            run = Run{x, x, 0};
        run.last = x;
        run.pixels += n;
        if (run.pixels > best.pixels)
            best = run;
    }
    return best;
}

TEST_P(WindowShape, TheMenuSitsInTheCentredGameArea)
{
    // The monsters wander from the seeds capture_frames gives them, so that
    // every run shows the same frame.
    game->mainMenu().seedMonsters(100);
    game->setState(&game->mainMenu());
    run(0.6);
    const Screenshot shot = frame("menu");
    EXPECT_EQ(litBandPixels(shot), 0);

    // The title: in the band at the top of the game area where every menu
    // writes it, centred across the game area. The band runs across the
    // whole window, so a title drawn off to one side is found as well.
    const int h = area.y1 - area.y0;
    const Rows titleBand{0, area.y0 + h * 3 / 100, shot.width, area.y0 + h * 15 / 100};
    const TitleRun title = titleColumns(shot, titleBand, (area.x1 - area.x0) / 50);
    ASSERT_GT(title.pixels, 300);
    EXPECT_NEAR((title.first + title.last) / 2.0, (area.x0 + area.x1) / 2.0, 12.0)
        << "title from column " << title.first << " to " << title.last;
}

TEST_P(WindowShape, AWinnersViewFillsTheGameAreaAndNoMore)
{
    SDLKeyboard keyboard; // nobody steers
    RoundSetup setup;
    setup.level = 0;
    setup.fixedSeeds = true;
    setup.seed = 4242;
    game->gameState().setKeyboard(&keyboard);
    // A lone worm wins at once; its view grows over the game area.
    game->gameState().newGame(1, 0, setup);
    game->setState(&game->gameState());
    run(1.2);
    const Screenshot shot = frame("win");
    EXPECT_EQ(litBandPixels(shot), 0);

    // The view's border runs along each edge of the game area, at its middle.
    constexpr int DEPTH = 40;
    const int mx = (area.x0 + area.x1) / 2;
    const int my = (area.y0 + area.y1) / 2;
    const struct {
        const char* edge;
        Rows strip;
    } edges[] = {
        {"left", {area.x0, my - 30, area.x0 + DEPTH, my + 30}},
        {"right", {area.x1 - DEPTH, my - 30, area.x1, my + 30}},
        {"top", {mx - 30, area.y0, mx + 30, area.y0 + DEPTH}},
        {"bottom", {mx - 30, area.y1 - DEPTH, mx + 30, area.y1}},
    };
    for (const auto& e : edges)
        EXPECT_GT(countIn(shot, e.strip, cyan), 200) << e.edge;
}

INSTANTIATE_TEST_SUITE_P(Letterboxed, WindowShape, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
