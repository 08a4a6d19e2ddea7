// The application window and main loop: opens the SDL window with its
// OpenGL context, creates the GL state, and runs frames (tick, events,
// update, draw) until quit is set. The program object derives from it and
// supplies the frame and input handlers.
#pragma once

#include "gl/glstate.h"
#include "core/framecounter.h"
#include "sdl/sdl.h"

#include <memory>
#include <string>

class SDLApp {
public:
    // Multisampling of the window: none, 2, 4, 8 or 16 samples.
    enum FSAA { FSAA_NONE, FSAA_2X, FSAA_4X, FSAA_8X, FSAA_16X };

    // A width or height of -1 takes the desktop's. fixedFrameRate > 0 holds
    // that rate; otherwise frames follow the clock. Throws SDLError when no
    // window can be opened, OpenGLError when glVersion is missing.
    SDLApp(int width, int height, bool fullscreen, bool resizable, const std::string& title,
           const std::string& iconPath, FSAA fsaa, int fixedFrameRate, GLState::OpenGLVersion glVersion);
    // Releases the GL state while the context still exists (the context
    // itself goes with SDL at exit). Derived classes release their GL
    // objects in their own destructors, which run first.
    virtual ~SDLApp();
    SDLApp(const SDLApp&) = delete;
    SDLApp& operator=(const SDLApp&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Calls onStart, then runs frames until quit is set.
    void run();

protected:
    // Renders and presents one frame (the implementation swaps the buffers).
    virtual void draw(double time) = 0;
    virtual void update(double time, double frameTime) = 0;
    virtual void onKeyUp(int key, int modifiers, int unicode) = 0;
    virtual void onKeyDown(int key, int modifiers, int unicode) = 0;
    virtual void onMouseMove(int x, int y, int dx, int dy) = 0;
    virtual void onMouseDown(int button) = 0;
    virtual void onMouseUp(int button) = 0;
    virtual void onResize(int width, int height) = 0;
    virtual void onFrameRate(float fps) = 0;
    virtual void onStart() = 0;
    // A gamepad button went down; the pad's state is already updated.
    virtual void onJoystickButtonDown(int /*joystick*/, int /*button*/) {}

    // One frame: tick the counter, handle all pending events (if asked),
    // update, draw. A quit raised by the events still updates and draws.
    void frame(bool pumpEvents);
    void processEvents();

    SDL& sdl() { return sdl_; }
    GLState& glState() { return *glState_; }
    FrameCounter& frameCounter() { return *frameCounter_; }
    SDL_Surface* screen() { return screen_; }
    bool isFullscreen() const { return fullscreen_; }
    bool isResizable() const { return resizable_; }
    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    int prevMouseX() const { return prevMouseX_; }
    int prevMouseY() const { return prevMouseY_; }

    // Set it to end the main loop after the current frame.
    bool quit = false;

private:
    void openWindow(const std::string& iconPath, FSAA fsaa, bool resizableArgument);
    void handleEvent(const SDL_Event& event);

    // A loop turn while the window cannot be seen.
    static constexpr unsigned HIDDEN_FRAME_MS = 50;

    bool fullscreen_ = false;
    bool resizable_ = false;
    bool visible_ = true; // not iconified nor unmapped
    int width_ = 0;
    int height_ = 0;
    SDL& sdl_;
    std::unique_ptr<GLState> glState_;
    SDL_Surface* screen_ = nullptr;
    std::unique_ptr<FrameCounter> frameCounter_;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int prevMouseX_ = 0;
    int prevMouseY_ = 0;
};
