/*
 * Drives real SDL windows through an SDLApp subclass that writes each handler call down as a line
 * of text. The event tests push synthetic events into SDL's queue, run a frame or the whole loop,
 * and compare the recorded lines, so both the order and the arguments of the calls are checked.
 * The window tests look at SDL's surface, the current GL state and the captured log instead. SDL
 * and the GL state are shared by the whole process, so the desktop size has to be read before a
 * window opens, and one app is closed before the next opens.
 */
#include "sdl/app.h"

#include "support/glcontext.h"
#include "support/logcapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every handler call as text, in order.
class RecordingApp : public SDLApp {
public:
    RecordingApp(int width, int height, bool fullscreen = false, FSAA fsaa = FSAA_NONE)
        : SDLApp(width, height, fullscreen, false, "Orbivex test", "", fsaa, 0, GLState::OPENGL_2_0)
    {
    }

    using SDLApp::frame;
    using SDLApp::quit;

    std::vector<std::string> calls;
    // The key whose state update() records. 97 is SDLK_a; a test may switch it between frames.
    int watchedKey = 97;

protected:
    void draw(double) override { calls.push_back("draw"); }
    void update(double, double) override
    {
        // Reads the keyboard at the time of the update, not of the event, so the line shows what
        // game code polling the keys would see in that frame.
        calls.push_back(std::string("update, key ") + (sdl().keyboard().isDown(watchedKey) ? "down" : "up"));
    }
    void onKeyUp(int key, int, int) override { calls.push_back("keyUp " + std::to_string(key)); }
    void onKeyDown(int key, int, int) override { calls.push_back("keyDown " + std::to_string(key)); }
    void onMouseMove(int x, int y, int dx, int dy) override
    {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y) + " by " + std::to_string(dx) + "," +
                        std::to_string(dy));
    }
    void onMouseDown(int button) override { calls.push_back("mouseDown " + std::to_string(button)); }
    void onMouseUp(int button) override { calls.push_back("mouseUp " + std::to_string(button)); }
    void onResize(int width, int height) override
    {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    // The rate itself is left out because it varies from run to run. Whether the call comes at all
    // depends on timing too, so tests that compare whole lists remove this entry first.
    void onFrameRate(float) override { calls.push_back("frameRate"); }
    void onStart() override { calls.push_back("start"); }
};

struct Desktop {
    int width;
    int height;
};

// The desktop size, read before any window exists (SDL reports the window's afterwards).
Desktop desktop()
{
    // SDL's video part must be running before SDL_GetVideoInfo can be asked.
    ensureSDL();
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return Desktop{info->current_w, info->current_h};
}

// SDL copies the event into its queue, so the caller may reuse or drop its own. A failed ASSERT
// leaves only this helper, but the test is still marked as failed.
void push(SDL_Event event)
{
    ASSERT_EQ(0, SDL_PushEvent(&event));
}

// Fills in only the type, the state and the key symbol; modifiers, scan code and character stay
// zero.
void pushKey(Uint8 type, SDLKey key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    push(event);
}

// Positions are unsigned 16-bit in SDL's event, so a negative coordinate would wrap to a large
// one.
void pushMotion(int x, int y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    // SDL's own relative motion, which the deltas must not use.
    event.motion.xrel = 99;
    event.motion.yrel = 99;
    push(event);
}

// For events whose type says everything, such as SDL_QUIT.
void pushType(Uint8 type)
{
    SDL_Event event = {};
    event.type = type;
    push(event);
}

using Calls = std::vector<std::string>;

TEST(SDLAppWindow, MinusOneOpensAtTheDesktopSize)
{
    const Desktop size = desktop();
    // Created before the app so that the constructor's very first line is caught; the checks on
    // the first and last INFO line depend on it.
    LogCapture log;
    RecordingApp app(-1, -1);
    EXPECT_EQ(size.width, app.width());
    EXPECT_EQ(size.height, app.height());
    EXPECT_EQ(size.width, SDL_GetVideoSurface()->w);
    EXPECT_EQ(size.height, SDL_GetVideoSurface()->h);
    EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_OPENGL);
    EXPECT_FALSE(app.quit);
    ASSERT_NE(nullptr, GLState::current());
    EXPECT_TRUE(log.at(Logger::WTF).empty());
    const Calls infos = log.at(Logger::INFO);
    ASSERT_GE(infos.size(), 4u);
    EXPECT_EQ(">SDLApp.this", infos.front());
    EXPECT_EQ("<SDLApp.this", infos.back());
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ("Orbivex test", caption);
}

TEST(SDLAppWindow, ARefusedModeFallsBackToTheDesktopAfterOneWarning)
{
    const Desktop size = desktop();
    // Full screen matters: the size has to be matched by a display mode, which is what makes SDL
    // refuse it.
    LogCapture log;
    // No display mode is that large: SDL refuses it in full screen.
    RecordingApp app(100000, 100000, true);
    const Calls warnings = log.at(Logger::WTF);
    // Exactly one warning and no failure: the requested size was refused, and the second attempt,
    // at the desktop size, succeeded.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(0u, warnings[0].find("Unable to create screen surface : ")) << warnings[0];
    EXPECT_GT(warnings[0].size(), std::string("Unable to create screen surface : ").size()) << "SDL's reason follows";
    EXPECT_TRUE(log.at(Logger::EPICFAIL).empty());
    EXPECT_EQ(size.width, app.width());
    EXPECT_EQ(size.height, app.height());
    EXPECT_EQ(size.width, SDL_GetVideoSurface()->w);
}

TEST(SDLAppWindow, DestructionReleasesTheGLStateFirst)
{
    desktop();
    LogCapture log;
    {
        // The inner block ends the app while the log is still capturing, so the destructor's lines
        // can be examined afterwards.
        RecordingApp app(64, 48);
        ASSERT_NE(nullptr, GLState::current());
    }
    EXPECT_EQ(nullptr, GLState::current());
    const Calls infos = log.at(Logger::INFO);
    // Gives the index of the first matching line, or -1 when there is none.
    const auto position = [&](const std::string& line) {
        for (size_t i = 0; i < infos.size(); ++i)
            if (infos[i] == line)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(position(">SDLApp.~this"), position(">Unloading OpenGL"));
    EXPECT_LT(position("<Unloading GLU"), position("<SDLApp.~this"));
    // A missing line has position -1, which would count as coming before everything. This check
    // makes sure the destructor's opening line was really logged.
    EXPECT_GE(position(">SDLApp.~this"), 0);
}

class SDLAppEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called to get SDL running; the size is not needed here.
        desktop();
        app = std::make_unique<RecordingApp>(64, 48);
        // Events the window itself raised on opening are not the test's.
        SDL_Event event;
        // Taken straight from SDL's queue, past the app, so these events never reach its handlers
        // or the recorded calls.
        while (SDL_PollEvent(&event)) {
        }
    }

    std::unique_ptr<RecordingApp> app;
};

TEST_F(SDLAppEvents, KeyPressedAndReleasedInOneFrameIsUpAtUpdate)
{
    // The press and release of "a" share a frame. Both handlers run, but the keyboard is read only
    // after all events are handled, so update sees the key up. The left arrow (276) has no release
    // and stays down.
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYUP, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    app->frame(true);
    // The first tick of a fresh counter may report a frame rate; it comes before the events.
    Calls calls = app->calls;
    if (!calls.empty() && calls.front() == "frameRate")
        calls.erase(calls.begin());
    EXPECT_EQ((Calls{"keyDown 97", "keyUp 97", "keyDown 276", "update, key up", "draw"}), calls);
    EXPECT_TRUE(SDL::instance().keyboard().isDown(SDLK_LEFT));

    app->calls.clear();
    app->watchedKey = SDLK_LEFT;
    app->frame(true);
    EXPECT_EQ((Calls{"update, key down", "draw"}), app->calls) << "a held key stays down without new events";
    pushKey(SDL_KEYUP, SDLK_LEFT);
    app->frame(true);
    EXPECT_FALSE(SDL::instance().keyboard().isDown(SDLK_LEFT));
}

// The stored position starts at 0,0, so the first motion to 10,20 is also a delta of 10,20. The
// second is 15 - 10 = 5 and 18 - 20 = -2. The 99s that pushMotion sets must not show up.
TEST_F(SDLAppEvents, MouseDeltasComeFromTheStoredPositionsStartingAtZero)
{
    pushMotion(10, 20);
    pushMotion(15, 18);
    SDL_Event button = {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    push(button);
    // The right button (3) is released without having been pressed: the app passes on each event
    // as it comes and does not pair them.
    button.type = SDL_MOUSEBUTTONUP;
    button.button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_RIGHT;
    push(button);
    app->calls.clear();
    app->frame(true);
    Calls calls = app->calls;
    if (!calls.empty() && calls.front() == "frameRate")
        calls.erase(calls.begin());
    EXPECT_EQ((Calls{"move 10,20 by 10,20", "move 15,18 by 5,-2", "mouseDown 1", "mouseUp 3", "update, key up", "draw"}),
              calls);
}

TEST_F(SDLAppEvents, ResizeStoresTheNewSizeBeforeTheHandler)
{
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.type = SDL_VIDEORESIZE;
    event.resize.w = 320;
    event.resize.h = 200;
    push(event);
    // Joystick events for a joystick that was never opened are ignored.
    SDL_Event axis = {};
    axis.type = SDL_JOYAXISMOTION;
    axis.jaxis.type = SDL_JOYAXISMOTION;
    // Joysticks are numbered from 0, so the count itself is one past the last valid number.
    axis.jaxis.which = static_cast<Uint8>(SDL::instance().joystickCount());
    axis.jaxis.value = -32768;
    push(axis);
    app->frame(true);
    EXPECT_EQ(320, app->width());
    EXPECT_EQ(200, app->height());
    EXPECT_NE(app->calls.end(), std::find(app->calls.begin(), app->calls.end(), "resize 320x200"));
}

// The quit event sits between a press and a release. The release behind it is still delivered, and
// update and draw still run once before the loop ends.
TEST_F(SDLAppEvents, ClosingTheWindowFinishesTheFrameThenEndsTheLoop)
{
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushType(SDL_QUIT);
    pushKey(SDL_KEYUP, SDLK_a);
    // Started after the fixture opened its window, so the INFO lines are those of run() alone.
    LogCapture log;
    app->run();
    EXPECT_TRUE(app->quit);
    Calls calls = app->calls;
    calls.erase(std::remove(calls.begin(), calls.end(), "frameRate"), calls.end());
    EXPECT_EQ((Calls{"start", "keyDown 97", "keyUp 97", "update, key up", "draw"}), calls);
    EXPECT_EQ((Calls{">SDLApp.run()", "*entering loop", "<SDLApp.run()"}), log.at(Logger::INFO));

    // A frame after quit does nothing.
    app->calls.clear();
    app->frame(true);
    EXPECT_TRUE(app->calls.empty());
}

TEST_F(SDLAppEvents, QuitSetByTheProgramEndsTheLoopAfterThatFrame)
{
    struct QuittingApp : RecordingApp {
        QuittingApp() : RecordingApp(64, 48) {}
        int updates = 0;
        void update(double time, double frameTime) override
        {
            // Keeps the recording of the base class going; without it the update lines would be
            // missing from the calls.
            RecordingApp::update(time, frameTime);
            if (++updates == 3)
                quit = true;
        }
    };
    // Closes the fixture's window before another app opens, since both would use the same SDL
    // screen and current GL state.
    app.reset();
    QuittingApp quitting;
    quitting.run();
    EXPECT_EQ(3, quitting.updates);
    // Quit is set during the third update, yet that frame is still drawn, so there are three draws
    // and not two.
    EXPECT_EQ(3, std::count(quitting.calls.begin(), quitting.calls.end(), "draw"));
}

TEST(SDLAppWindow, AWindowThatCannotOpenAtAllIsLoggedAndThrown)
{
    desktop();
    // SDL loads the GL library with the first GL window; a library that does
    // not exist makes both attempts fail. (Too late once a GL window was
    // opened in this process.)
    ASSERT_EQ(0, setenv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGL.so.1", 1));
    LogCapture log;
    try {
        RecordingApp app(64, 48);
        GTEST_SKIP() << "the GL library was loaded before: run this test in its own process";
    } catch (const SDLError& error) {
        // Each try: the requested size, then the desktop's; every try but the
        // last ends with a warning that counts it, the last one with the failure.
        const Calls warnings = log.at(Logger::WTF);
        const Calls failures = log.at(Logger::EPICFAIL);
        // Each try makes two attempts and only the very last attempt is logged as a failure. With
        // 3 tries that is 6 attempts: 5 warnings and 1 failure.
        ASSERT_EQ(static_cast<size_t>(2 * DISPLAY_TRIES - 1), warnings.size());
        ASSERT_EQ(1u, failures.size());
        for (const std::string& warning : warnings)
            EXPECT_EQ(0u, warning.find("Unable to create screen surface : ")) << warning;
        const std::string firstCounted = "(try 1 of " + std::to_string(DISPLAY_TRIES) + ")";
        const std::string lastCounted = "(try " + std::to_string(DISPLAY_TRIES - 1) + " of";
        // Warning 0 is the requested size in the first try and warning 1 the desktop size, which
        // closes that try and carries its count. The last warning belongs to the final try's first
        // attempt, so the last counted one is second from the end.
        EXPECT_NE(std::string::npos, warnings[1].find(firstCounted)) << warnings[1];
        EXPECT_NE(std::string::npos, warnings[warnings.size() - 2].find(lastCounted));
        EXPECT_EQ(failures[0], error.what());
        EXPECT_EQ(0u, failures[0].find("Unable to create screen surface : "));
        EXPECT_NE(std::string::npos, failures[0].find("nonexistent")) << "SDL's reason follows";
    }
}

} // namespace
