#include "sdl/app.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"
#include "platform/lastwords.h"

#include <SDL.h>

namespace {

void info(const std::string& message)
{
    FileLogger::instance().log(Logger::INFO, message);
}

// Sample counts by FSAA level.
const int SAMPLES[] = {0, 2, 4, 8, 16};

void loadIcon(const std::string& iconPath)
{
    SDL_Surface* icon = SDL_LoadBMP(iconPath.c_str());
    if (!icon) {
        // The window is still usable without its icon.
        FileLogger::instance().log(Logger::WTF, strFormat("Unable to load the icon %s : %s", iconPath.c_str(), SDL_GetError()));
        return;
    }
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 255, 0, 255));
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

} // namespace

SDLApp::SDLApp(int width, int height, bool fullscreen, bool resizable, const std::string& title,
               const std::string& iconPath, FSAA fsaa, int fixedFrameRate, GLState::OpenGLVersion glVersion)
    : fullscreen_(fullscreen), resizable_(resizable && !fullscreen), width_(width), height_(height),
      sdl_((info(">SDLApp.this"), SDL::instance()))
{
    openWindow(iconPath, fsaa, resizable);
    info("<Creating the window");
    SDL_EnableUNICODE(1);
    SDL_WM_SetCaption(title.c_str(), nullptr);

    glState_ = std::make_unique<GLState>(glVersion);
    GLState::setCurrent(glState_.get());
    // GL's first viewport and scissor box are the window: the record knows
    // them from here on, so a pass can put them back.
    glState_->setViewport(box2(0, 0, width_, height_));
    glState_->setScissor(box2(0, 0, width_, height_));

    if (fixedFrameRate > 0)
        frameCounter_ = std::make_unique<FixedFrameCounter>(fixedFrameRate);
    else
        frameCounter_ = std::make_unique<VariableFrameCounter>(1.0);
    quit = false;
    info("<SDLApp.this");
}

SDLApp::~SDLApp()
{
    const LogStep step("SDLApp.~this");
    // SDL (and with it the GL context) lives until the process ends, so the
    // GL state can still release what it holds here.
    GLState::setCurrent(nullptr);
    glState_.reset();
}

void SDLApp::openWindow(const std::string& iconPath, FSAA fsaa, bool resizableArgument)
{
    // Read before any mode is set: afterwards SDL reports the window's size.
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    const int desktopWidth = desktop->current_w;
    const int desktopHeight = desktop->current_h;
    const int bpp = desktop->vfmt->BitsPerPixel;
    if (width_ == -1)
        width_ = desktopWidth;
    if (height_ == -1)
        height_ = desktopHeight;

    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF;
    if (resizableArgument)
        flags |= SDL_RESIZABLE;
    if (fullscreen_)
        flags |= SDL_FULLSCREEN;

    if (!iconPath.empty())
        loadIcon(iconPath);

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (fsaa > FSAA_NONE && fsaa <= FSAA_16X) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, SAMPLES[fsaa]);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    }

    info(">Creating the window");
    const int wantedWidth = width_;
    const int wantedHeight = height_;
    // The requested size, then the desktop's; the display can fail for a
    // moment, so the pair is tried again a few times over about a second.
    for (int attempt = 1;; ++attempt) {
        width_ = wantedWidth;
        height_ = wantedHeight;
        screen_ = SDL_SetVideoMode(width_, height_, bpp, flags);
        if (screen_)
            return;
        FileLogger::instance().log(Logger::WTF, strFormat("Unable to create screen surface : %s", SDL_GetError()));
        width_ = desktopWidth;
        height_ = desktopHeight;
        screen_ = SDL_SetVideoMode(width_, height_, bpp, flags);
        if (screen_)
            return;
        const std::string message = strFormat("Unable to create screen surface : %s", SDL_GetError());
        if (attempt == DISPLAY_TRIES) {
            FileLogger::instance().log(Logger::EPICFAIL, message);
            throw SDLError(message);
        }
        FileLogger::instance().log(Logger::WTF,
                                   strFormat("%s (try %d of %d)", message.c_str(), attempt, DISPLAY_TRIES));
        SDL_Delay(DISPLAY_RETRY_PAUSE_MS);
    }
}

void SDLApp::run()
{
    const LogStep step("SDLApp.run()");
    onStart();
    frameCounter_->reset();
    info("*entering loop");
    while (!quit)
        frame(true);
}

void SDLApp::frame(bool pumpEvents)
{
    if (quit)
        return;
    if (frameCounter_->tick())
        onFrameRate(static_cast<float>(frameCounter_->fps()));
    if (pumpEvents)
        processEvents();
    // SIGTERM or SIGHUP: end as Quit does, so that the way out saves.
    if (endSignal() != 0 && !quit) {
        FileLogger::instance().log(Logger::INFO, strFormat("Signal %d: the game ends", endSignal()));
        quit = true;
    }
    update(frameCounter_->elapsed(), frameCounter_->frameTime());
    // Nobody sees an iconified or hidden window: no frame is drawn, and the
    // loop rests instead of spinning.
    if (!visible_) {
        SDL_Delay(HIDDEN_FRAME_MS);
        return;
    }
    draw(frameCounter_->elapsed());
}

void SDLApp::processEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

void SDLApp::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        sdl_.keyboard().press(event.key.keysym.sym);
        onKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.keysym.unicode);
        break;
    case SDL_KEYUP:
        sdl_.keyboard().release(event.key.keysym.sym);
        onKeyUp(event.key.keysym.sym, event.key.keysym.mod, event.key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION:
        // Deltas from the stored positions, not SDL's relative motion.
        prevMouseX_ = mouseX_;
        prevMouseY_ = mouseY_;
        mouseX_ = event.motion.x;
        mouseY_ = event.motion.y;
        onMouseMove(mouseX_, mouseY_, mouseX_ - prevMouseX_, mouseY_ - prevMouseY_);
        break;
    case SDL_MOUSEBUTTONDOWN:
        onMouseDown(event.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        onMouseUp(event.button.button);
        break;
    case SDL_JOYAXISMOTION:
        // Only joysticks opened at start are known; SDL 1.2 reports no others.
        if (event.jaxis.which < sdl_.joystickCount()) {
            SDLJoystick& joystick = sdl_.joystick(event.jaxis.which);
            if (event.jaxis.axis < joystick.axisCount())
                joystick.setAxis(event.jaxis.axis, static_cast<float>(event.jaxis.value / 32767.0));
        }
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (event.jbutton.which < sdl_.joystickCount()) {
            SDLJoystick& joystick = sdl_.joystick(event.jbutton.which);
            if (event.jbutton.button < joystick.buttonCount()) {
                joystick.setButton(event.jbutton.button, event.jbutton.state == SDL_PRESSED);
                if (event.jbutton.state == SDL_PRESSED)
                    onJoystickButtonDown(event.jbutton.which, event.jbutton.button);
            }
        }
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.which < sdl_.joystickCount()) {
            SDLJoystick& joystick = sdl_.joystick(event.jhat.which);
            if (event.jhat.hat < joystick.hatCount())
                joystick.setHat(event.jhat.hat, event.jhat.value);
        }
        break;
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_ACTIVEEVENT:
        if (event.active.state & SDL_APPACTIVE) {
            visible_ = event.active.gain != 0;
            info(visible_ ? "The window is shown again" : "The window is hidden: no frames drawn");
        }
        break;
    case SDL_VIDEORESIZE:
        width_ = event.resize.w;
        height_ = event.resize.h;
        onResize(width_, height_);
        break;
    default:
        break;
    }
}
