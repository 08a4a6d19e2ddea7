// The game's application: opens the window, puts OpenGL into the state the
// game expects, fits the letter-boxed viewport and forwards every frame and
// input event to the Game.
#pragma once

#include <memory>

#include "math/box2.h"
#include "program/padkeys.h"
#include "sdl/app.h"

class Game;
class Settings;

class OrbivexProgram : public SDLApp {
public:
    // settings: the player's, owned by the caller, which outlive the
    // program (they are saved once its window is gone); width, height: -1
    // for the desktop's; aspect: the viewport's ratio, or 0 to take the
    // window's (kept within 1.25 .. 16/9); fsaaSamples: 2, 4, 8 or 16,
    // anything else for none.
    OrbivexProgram(Settings& settings, int width, int height, double aspect, bool fullscreen, int fsaaSamples);
    ~OrbivexProgram() override;

    static FSAA fsaaFromSamples(int samples);

    box2 viewport() const { return viewport_; }
    Game& game() { return *game_; }

protected:
    void draw(double time) override;
    void update(double time, double frameTime) override;
    void onKeyUp(int key, int modifiers, int unicode) override;
    void onKeyDown(int key, int modifiers, int unicode) override;
    void onMouseMove(int x, int y, int dx, int dy) override;
    void onMouseDown(int button) override;
    void onMouseUp(int button) override;
    void onResize(int width, int height) override;
    void onFrameRate(float fps) override;
    void onStart() override;
    void onJoystickButtonDown(int joystick, int button) override;

private:
    // The first gamepad's new directions, as arrow keys.
    void readMenuPad();

    box2 viewport_;
    std::unique_ptr<Game> game_;
    PadKeys padKeys_;
};
