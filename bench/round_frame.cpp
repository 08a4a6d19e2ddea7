// One whole frame of a four-player round at 1280 x 720, as the game makes it
// (the round's update, its four views drawn into the main target, the
// post-processing onto the window, the swap), against a bare clear-and-swap
// frame in the same run. Each level is measured on its own, with fixed seeds;
// a round is set up again, outside the timing, as soon as a worm dies, so that
// four full views are always drawn. Real time: llvmpipe renders on its own
// threads. Run from the build folder (or anywhere: it finds data/ beside the
// bench folder).
#include "glbenchcontext.h"

#include "program/game.h"
#include "res/settings.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "sdl/keyboard.h"
#include "state/gamestate.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr double FRAME_TIME = 1.0 / 60.0;

void openWindow()
{
    if (!std::filesystem::exists("data/shaders")) {
        const auto binary = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(binary.parent_path().parent_path());
    }
    // The sound manager opens the audio device: none is wanted here.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ensureBenchGLContext(WIDTH, HEIGHT);
}

void bareFrame(benchmark::State& state)
{
    openWindow();
    for (auto _ : state) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0.0f, 0.0f, 0.006f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        glFinish();
    }
    state.SetLabel("clear and swap");
}
BENCHMARK(bareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game as the program builds it for a 1280 x 720 window, in play.
struct PlayingGame {
    SDLKeyboard keyboard; // nobody steers
    std::unique_ptr<Game> game;
    double time = 0.0;
    int level = 0;
    uint32_t seed = 1;

    explicit PlayingGame(int levelToPlay) : level(levelToPlay)
    {
        settings::resolution = settings::resolutionAtStart = 4;
        settings::fullscreen = settings::fullscreenAtStart = false;
        settings::useHDR = settings::hdrAtStart = true;
        settings::usePostProcessing = true;
        settings::blurQuality = true;
        settings::gammaModifier = 2;
        settings::humans = 4;
        game = std::make_unique<Game>(box2(0, 0, WIDTH, HEIGHT), WIDTH, HEIGHT);
        newRound();
        game->setState(&game->gameState());
        // Past the fade from the splash screen: only the round is drawn.
        for (int i = 0; i < 30; ++i)
            frame();
    }
    ~PlayingGame() { game.reset(); }

    void newRound()
    {
        RoundSetup setup;
        setup.level = level;
        setup.fixedSeeds = true;
        setup.seed = seed++;
        setup.keyboard = &keyboard;
        game->gameState().newGame(4, 0, setup);
    }
    bool everyWormAlive() const
    {
        for (const auto& p : game->gameState().sceneManager()->players())
            if (p->state() != ALIVE)
                return false;
        return true;
    }
    void frame()
    {
        time += FRAME_TIME;
        game->update(time, FRAME_TIME);
        game->draw(time);
        SDL_GL_SwapBuffers();
        glFinish();
    }
};

void roundFrame(benchmark::State& state)
{
    openWindow();
    PlayingGame playing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        playing.frame();
        if (!playing.everyWormAlive()) {
            state.PauseTiming();
            playing.newRound();
            state.ResumeTiming();
        }
    }
    state.SetLabel("4 views, post-processed");
}
BENCHMARK(roundFrame)->ArgName("level")->DenseRange(0, LEVEL_COUNT - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
