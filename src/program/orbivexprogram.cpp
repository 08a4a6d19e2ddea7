/*
 * Hosts the Game inside the SDL application. The base class opens the window first, the
 * constructor body then needs its GL context to set the state and fit the viewport, and the Game
 * is built last from the result. From then on update() polls the pad before advancing the game,
 * and draw() renders and swaps the buffers. Keyboard and mouse events go straight to the Game,
 * while pad directions and buttons are first turned into key codes and meet in onPadKey().
 */
#include "program/orbivexprogram.h"

#include <GL/glew.h>
#include <SDL.h>

#include "scene/gamecontext.h"
#include "core/logger.h"
#include "core/logstep.h"
#include "program/game.h"
#include "program/viewportfit.h"

namespace {

// The log line must come before the window opens, so it runs while the
// base class's arguments are evaluated.
SDLApp::FSAA announce(int samples)
{
    FileLogger::instance().log(Logger::INFO, ">OrbivexProgram.this");
    return OrbivexProgram::fsaaFromSamples(samples);
}

} // namespace

SDLApp::FSAA OrbivexProgram::fsaaFromSamples(int samples)
{
    switch (samples) {
    case 2: return FSAA_2X;
    case 4: return FSAA_4X;
    case 8: return FSAA_8X;
    case 16: return FSAA_16X;
    default: return FSAA_NONE;
    }
}

OrbivexProgram::OrbivexProgram(Settings& settings, int width, int height, double aspect, bool fullscreen,
                               int fsaaSamples)
    : SDLApp(width, height, fullscreen, false, "Orbivex", "data/icon.bmp", announce(fsaaSamples), 0,
             GLState::OPENGL_2_0)
{
    GLState& gl = glState();
    gl.check();
    SDL_ShowCursor(0);
    // The parameters hide the methods of the same name and may be -1 for the desktop's size, so
    // the real size is asked of the base class.
    viewport_ = viewportfit::fit(this->width(), this->height(), aspect);
    gl.check();
    gl.disable({GL_DEPTH_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH, GL_BLEND, GL_FOG, GL_LIGHTING,
                GL_NORMALIZE, GL_STENCIL_TEST, GL_CULL_FACE, GL_AUTO_NORMAL});
    gl.hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.check();
    // HDR values must survive the trip through the float frame.
    gl.clampColor(false, false, false);
    gl.check();
    gl.setClearColour(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    gl.clear(true, true);
    gl.check();
    gl.setDepthFunc(GL_LEQUAL);
    gl.check();
    game_ = std::make_unique<Game>(settings, viewport_, this->width(), this->height());
    FileLogger::instance().log(Logger::INFO, "<OrbivexProgram.this");
}

OrbivexProgram::~OrbivexProgram()
{
    const LogStep step("OrbivexProgram.~this");
    // Destroyed here and not with the members, so that the Game's teardown falls inside the logged
    // step; the base class, and with it the window, still exists.
    game_.reset();
}

void OrbivexProgram::draw(double time)
{
    game_->draw(time);
    SDL_GL_SwapBuffers();
}

void OrbivexProgram::update(double time, double frameTime)
{
    readMenuPad();
    // A true result from the Game is its wish to end the program.
    if (game_->update(time, frameTime))
        quit = true;
}

void OrbivexProgram::onKeyUp(int, int, int) {}

void OrbivexProgram::readMenuPad()
{
    // Joystick 0 may only be asked for when there is one.
    if (sdl().joystickCount() == 0)
        return;
    for (int key : padKeys_.newlyHeld(gamepad::directions(sdl().joystick(0))))
        game_->onPadKey(key);
}

void OrbivexProgram::onJoystickButtonDown(int joystick, int button)
{
    // 0 means that the button stands for no key; other joysticks than the first are ignored.
    const int key = PadKeys::forButton(button);
    if (joystick == 0 && key != 0)
        game_->onPadKey(key);
}

void OrbivexProgram::onKeyDown(int key, int modifiers, int unicode) { game_->onKeyDown(key, modifiers, unicode); }

void OrbivexProgram::onMouseMove(int x, int y, int dx, int dy)
{
    game_->onMouseMove(static_cast<float>(x), static_cast<float>(y), static_cast<float>(dx),
                       static_cast<float>(dy));
}

// Every button counts, the wheel (4, 5) and the extra ones included.
void OrbivexProgram::onMouseDown(int button)
{
    const int b = button & 7;
    if (b != 0)
        game_->onMouseDown(b);
}

void OrbivexProgram::onMouseUp(int button)
{
    if ((button & 7) != 0)
        game_->context().setMouseDown(false);
}

void OrbivexProgram::onResize(int, int) {}
void OrbivexProgram::onFrameRate(float fps) { game_->setFrameRate(fps); }
void OrbivexProgram::onStart() {}
