// The whole program with a gamepad that no hardware backs: joystick events
// go through SDL's event queue, as a real pad's would, and the program's
// own event loop reads them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "program/game.h"
#include "program/orbivexprogram.h"
#include "res/settings.h"
#include "scene/player.h"
#include "scene/roundsetup.h"
#include "scene/scenemanager.h"
#include "sdl/sdl.h"
#include "screens/gamestate.h"
#include "screens/menustate.h"
#include "screens/splash1state.h"
#include "support/glcontext.h"

namespace {

class TestProgram : public OrbivexProgram {
public:
    explicit TestProgram(Settings& settings) : OrbivexProgram(settings, 640, 480, 0.0, false, 0) {}
    using SDLApp::frame;
    using SDLApp::frameCounter;
};

// A pad added after those SDL found (none here) and removed again.
class AttachedPad {
public:
    AttachedPad(int axes, int buttons, int hats)
        : index_(SDL::instance().attachJoystick(std::make_unique<SDLJoystick>("Test pad", axes, buttons, hats)))
    {
    }
    ~AttachedPad() { SDL::instance().detachLastJoystick(); }
    AttachedPad(const AttachedPad&) = delete;
    AttachedPad& operator=(const AttachedPad&) = delete;

    void axis(int axis, int value) const
    {
        SDL_Event event = {};
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.type = SDL_JOYAXISMOTION;
        event.jaxis.which = static_cast<Uint8>(index_);
        event.jaxis.axis = static_cast<Uint8>(axis);
        event.jaxis.value = static_cast<Sint16>(value);
        push(event);
    }
    void hat(Uint8 value) const
    {
        SDL_Event event = {};
        event.type = SDL_JOYHATMOTION;
        event.jhat.type = SDL_JOYHATMOTION;
        event.jhat.which = static_cast<Uint8>(index_);
        event.jhat.value = value;
        push(event);
    }
    // Pressed and released.
    void press(int button) const
    {
        for (Uint8 type : {SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP}) {
            SDL_Event event = {};
            event.type = type;
            event.jbutton.type = type;
            event.jbutton.which = static_cast<Uint8>(index_);
            event.jbutton.button = static_cast<Uint8>(button);
            event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            push(event);
        }
    }

private:
    static void push(SDL_Event event) { ASSERT_EQ(0, SDL_PushEvent(&event)); }

    int index_ = 0;
};

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureSDL();
        s.set(Setting::RESOLUTION, 1);
        s.set(Setting::FULLSCREEN, 0);
        s.startRun();
        program = std::make_unique<TestProgram>(s);
    }
    void TearDown() override { program.reset(); }

    Settings s;

    // Runs the program's frames (events first) until its clock has moved on
    // by `seconds` and no screen is fading in.
    void run(double seconds = 0.5)
    {
        const double start = program->frameCounter().elapsed();
        do
            program->frame(true);
        while (program->frameCounter().elapsed() - start < seconds || game().transition() < 1.0);
    }
    Game& game() { return program->game(); }

    std::unique_ptr<TestProgram> program;
};

TEST_F(GamepadTest, TheFirstPadWalksTheMenusIntoARoundAndBackOut)
{
    AttachedPad pad(6, 11, 1);
    run(0.1);
    ASSERT_EQ(game().state(), &game().splash());
    pad.press(0);
    run();
    ASSERT_EQ(game().state(), &game().mainMenu());
    pad.hat(SDL_HAT_DOWN); // a held direction moves once
    run(0.2);
    EXPECT_EQ(game().mainMenu().selected(), 1);
    pad.hat(SDL_HAT_CENTERED);
    pad.axis(1, -32767); // the stick, up
    run(0.1);
    pad.axis(1, 0);
    EXPECT_EQ(game().mainMenu().selected(), 0);
    pad.press(0); // "Play"
    run();
    ASSERT_EQ(game().state(), &game().gameMenu());
    pad.press(0); // "Start"
    run();
    ASSERT_EQ(game().state(), &game().gameState());
    pad.press(1);
    run();
    EXPECT_EQ(game().state(), &game().gameMenu());
    pad.press(1);
    run();
    EXPECT_EQ(game().state(), &game().mainMenu());
    pad.press(7); // no meaning
    run(0.1);
    EXPECT_EQ(game().state(), &game().mainMenu());
}

TEST_F(GamepadTest, PadOneTurnsTheFirstWormOnlyAndEitherWay)
{
    AttachedPad pad(6, 17, 1);
    RoundSetup setup;
    setup.level = 0;
    setup.fixedSeeds = true;
    setup.seed = 7;
    game().gameState().newGame(s.humans(), s.ia(), setup);
    game().setState(&game().gameState());
    run(0.2);
    SceneManager& round = *game().gameState().sceneManager();
    EXPECT_EQ(round.player(0).steer(), 0.0f);

    // Each hold is short: a worm turning on the spot soon meets its tail.
    pad.axis(0, -32767);
    run(0.2);
    EXPECT_LT(round.player(0).steer(), -0.9f) << "stick left turns left";
    EXPECT_EQ(round.player(1).steer(), 0.0f) << "pad 1 belongs to player 1";
    pad.axis(0, 6000); // inside the dead zone: no turn
    run(0.2);
    EXPECT_NEAR(round.player(0).steer(), 0.0f, 0.05f);
    pad.axis(0, 0);
    pad.hat(SDL_HAT_RIGHT);
    run(0.2);
    EXPECT_GT(round.player(0).steer(), 0.9f) << "the d-pad turns right";
    pad.hat(SDL_HAT_CENTERED);
    run(0.2);
    EXPECT_NEAR(round.player(0).steer(), 0.0f, 0.05f);
    EXPECT_EQ(round.player(0).state(), ALIVE) << "a dead worm's steering says nothing";
}

} // namespace
