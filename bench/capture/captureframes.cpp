// Deterministic screenshots of the real game, for before/after comparisons of
// a change that must not alter the picture. It drives the real Game with
// fixed settings, fixed seeds and a fixed time step, renders each scene into
// the window and writes the window's pixels to PNG files:
//
//   capture_frames shoot OUTDIR [WIDTH HEIGHT] [--no-pp] [--level N]
//       writes OUTDIR/splash.png, menu.png, round.png (four players) and
//       win.png (a lone worm's winner view)
//   capture_frames menus OUTDIR [WIDTH HEIGHT] [--no-pp]
//       writes every menu screen: menu-main.png, menu-game.png (on
//       "Players"), menu-settings.png, menu-graphics.png (on "Auto res.")
//       menu-sound.png (on the music volume) and menu-accessibility.png (on
//       "Colours")
//   capture_frames hud OUTDIR [WIDTH HEIGHT] [--no-pp] [--level N]
//       writes a two-player round with the HUD on: hud-start.png (its first
//       second, keys shown) and hud-decided.png (player 1 won)
//   --colour-blind and --high-contrast take the shots with the colour-blind
//   safe palette and the high-contrast menus
//   --force-gl-state sends every GL state change to GL, equal to what GLState
//   recorded or not: a picture that differs from the unforced one convicts
//   the record (or code that changed GL behind its back)
//   capture_frames compare A.png B.png
//       prints the pixels that differ and the largest channel difference;
//       exit status 0 when identical, 1 when they differ, 2 on an error
//
// Run it from the build folder (or anywhere: it finds data/ beside the bench
// folder) under a display, e.g. the Xvfb of the test command.
#include "scene/gamecontext.h"
#include "gl/glstate.h"
#include "program/game.h"
#include "program/viewportfit.h"
#include "res/settings.h"
#include "scene/player.h"
#include "scene/roundsetup.h"
#include "scene/scenemanager.h"
#include "sdl/image.h"
#include "sdl/keyboard.h"
#include "screens/gamestate.h"
#include "screens/menustate.h"
#include "screens/splash1state.h"
#include "support/glcontext.h"
#include "support/pngwriter.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double FRAME_TIME = 1.0 / 60.0;

struct Options {
    std::string outDir;
    int width = 1280;
    int height = 720;
    bool postProcessing = true;
    int level = 0;
    bool colourBlindSafe = false;
    bool highContrastMenus = false;
    bool forceGLState = false;
};

void findData()
{
    if (!std::filesystem::exists("data/shaders")) {
        const auto binary = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(binary.parent_path().parent_path());
    }
}

// The settings the shots are taken with.
Settings& fixedSettings()
{
    static Settings settings;
    return settings;
}

void useFixedSettings(const Options& options)
{
    Settings& s = fixedSettings();
    s = Settings();
    s.set(Setting::RESOLUTION, 4);
    s.set(Setting::FULLSCREEN, 0);
    s.set(Setting::POST_PROCESSING, options.postProcessing);
    s.set(Setting::HUMANS, 4);
    s.set(Setting::COLOURS, options.colourBlindSafe);
    s.set(Setting::MENU_LOOK, options.highContrastMenus);
    s.startRun();
}

// Plays the game at a fixed step; every random generator outside a round is
// seeded here, the rounds get fixed seeds of their own.
class Session {
public:
    explicit Session(const Options& options) : options_(options)
    {
        // As the game sets it up: colours above 1 (linear light, brightened
        // tints) reach the frame unclamped.
        GLState::current()->clampColor(false, false, false);
        GLState::current()->forceStateChanges(options.forceGLState);
        game_ = std::make_unique<Game>(fixedSettings(), viewportfit::fit(options.width, options.height, 0.0), options.width,
                                       options.height);
        Splash1State& splash = game_->splash();
        splash.firstEye().seed(11);
        splash.secondEye().seed(12);
        uint32_t seed = 100;
        for (MenuState* menu : {&game_->mainMenu(), &game_->gameMenu(), &game_->settingsMenu(),
                                &game_->graphicsMenu(), &game_->soundMenu(), &game_->accessibilityMenu()})
            seed = menu->seedMonsters(seed);
        game_->gameState().seedLevelChoice(7);
    }

    void run(double seconds)
    {
        const int frames = static_cast<int>(seconds / FRAME_TIME + 0.5);
        for (int i = 0; i < frames; ++i) {
            time_ += FRAME_TIME;
            game_->update(time_, FRAME_TIME);
            game_->draw(time_);
            SDL_GL_SwapBuffers();
        }
    }

    // Draws one more frame and saves it before the swap.
    void shoot(const std::string& name)
    {
        time_ += FRAME_TIME;
        game_->update(time_, FRAME_TIME);
        game_->draw(time_);
        const int w = options_.width;
        const int h = options_.height;
        std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
        // A frame ends on the window's framebuffer: read its back buffer.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<uint32_t> pixels(rows.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] = rows[static_cast<size_t>(h - 1 - y) * w + x] | 0xFF000000u;
        const std::string file = options_.outDir + "/" + name + ".png";
        writePNG(file, w, h, pixels);
        std::printf("%s\n", file.c_str());
        SDL_GL_SwapBuffers();
    }

    void newRound(int humans)
    {
        RoundSetup setup;
        setup.level = options_.level;
        setup.fixedSeeds = true;
        setup.seed = 4242;
        game_->gameState().setKeyboard(&keyboard_);
        game_->gameState().newGame(humans, 0, setup);
    }

    Game& game() { return *game_; }

private:
    Options options_;
    SDLKeyboard keyboard_; // nobody steers
    std::unique_ptr<Game> game_;
    double time_ = 0.0;
};

int shoot(const Options& options)
{
    findData();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    useFixedSettings(options);
    ensureGLContext(options.width, options.height);
    std::filesystem::create_directories(options.outDir);

    Session session(options);
    session.run(2.2);
    session.shoot("splash");

    session.game().setState(&session.game().mainMenu());
    session.run(1.0);
    session.shoot("menu");

    session.newRound(4);
    session.game().setState(&session.game().gameState());
    session.run(1.5);
    session.shoot("round");

    // A lone worm wins at once; its view has grown to the game area.
    session.newRound(1);
    session.run(1.0);
    session.shoot("win");
    return 0;
}

// Each menu as a player finds it, with the selection on the item most in
// the creatures' way.
int shootMenus(const Options& options)
{
    findData();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    useFixedSettings(options);
    fixedSettings().set(Setting::HUMANS, 2);
    ensureGLContext(options.width, options.height);
    std::filesystem::create_directories(options.outDir);

    Session session(options);
    fixedSettings().set(Setting::RESOLUTION, 0); // "Auto res."
    fixedSettings().startRun();
    Game& game = session.game();
    struct Screen {
        MenuState* menu;
        int selected;
        const char* name;
    };
    const Screen screens[] = {
        {&game.mainMenu(), 0, "menu-main"},         {&game.gameMenu(), 1, "menu-game"},
        {&game.settingsMenu(), 0, "menu-settings"}, {&game.graphicsMenu(), 0, "menu-graphics"},
        {&game.soundMenu(), 1, "menu-sound"},       {&game.accessibilityMenu(), 0, "menu-accessibility"},
    };
    session.run(0.5);
    for (const Screen& screen : screens) {
        screen.menu->select(screen.selected);
        game.setState(screen.menu);
        session.run(1.0);
        session.shoot(screen.name);
    }
    return 0;
}

int shootHud(const Options& options)
{
    findData();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    useFixedSettings(options);
    fixedSettings().set(Setting::HUD, 1);
    ensureGLContext(options.width, options.height);
    std::filesystem::create_directories(options.outDir);

    Session session(options);
    session.newRound(2);
    session.game().setState(&session.game().gameState());
    session.run(1.0);
    session.shoot("hud-start");

    // Player 0 loses: player 1 wins once the body has burst.
    session.game().gameState().sceneManager()->player(0).die();
    for (int i = 0; i < 600 && !session.game().gameState().score().decided(); ++i)
        session.run(FRAME_TIME);
    session.run(1.5);
    session.shoot("hud-decided");
    return 0;
}

int compare(const std::string& first, const std::string& second)
{
    findData();
    ensureSDL();
    const Image a(first);
    const Image b(second);
    if (a.width() != b.width() || a.height() != b.height()) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    long differing = 0;
    int maxDifference = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const uint32_t p = a.pixels()[i];
        const uint32_t q = b.pixels()[i];
        if (p == q)
            continue;
        ++differing;
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
            maxDifference = std::max(maxDifference, d);
        }
    }
    std::printf("%s: %ld of %zu pixels differ, largest channel difference %d\n", second.c_str(), differing,
                a.pixels().size(), maxDifference);
    return differing == 0 ? 0 : 1;
}

int usage()
{
    std::fprintf(stderr, "usage: capture_frames shoot|menus|hud OUTDIR [WIDTH HEIGHT] [--no-pp] [--level N]\n"
                         "                      [--colour-blind] [--high-contrast] [--force-gl-state]\n"
                         "       capture_frames compare A.png B.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "compare") {
            // Paths relative to where it was started, before it moves to data/.
            return compare(std::filesystem::absolute(args[1]), std::filesystem::absolute(args[2]));
        }
        if (args.size() < 2 || (args[0] != "shoot" && args[0] != "menus" && args[0] != "hud"))
            return usage();
        Options options;
        options.outDir = std::filesystem::absolute(args[1]);
        std::vector<int> sizes;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--no-pp")
                options.postProcessing = false;
            else if (args[i] == "--colour-blind")
                options.colourBlindSafe = true;
            else if (args[i] == "--high-contrast")
                options.highContrastMenus = true;
            else if (args[i] == "--force-gl-state")
                options.forceGLState = true;
            else if (args[i] == "--level" && i + 1 < args.size())
                options.level = std::atoi(args[++i].c_str());
            else
                sizes.push_back(std::atoi(args[i].c_str()));
        }
        if (!sizes.empty()) {
            if (sizes.size() != 2 || sizes[0] <= 0 || sizes[1] <= 0)
                return usage();
            options.width = sizes[0];
            options.height = sizes[1];
        }
        if (args[0] == "menus")
            return shootMenus(options);
        if (args[0] == "hud")
            return shootHud(options);
        return shoot(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "capture_frames: %s\n", error.what());
        return 2;
    }
}
