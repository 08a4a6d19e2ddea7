#include "support/glcontext.h"

#include "gl/glstate.h"
#include "sdl/sdl.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr int ATTEMPTS = 8;

void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

std::unique_ptr<GLState> openContext(int width, int height)
{
    for (int attempt = 1; SDL_SetVideoMode(width, height, 0, SDL_OPENGL | SDL_DOUBLEBUF) == nullptr; ++attempt) {
        if (attempt == ATTEMPTS)
            throw std::runtime_error(std::string("cannot open a GL window: ") + SDL_GetError());
        pause();
    }
    auto state = std::make_unique<GLState>(GLState::OPENGL_2_0);
    GLState::setCurrent(state.get());
    state->setViewport(box2(0, 0, width, height));
    state->setScissor(box2(0, 0, width, height));
    return state;
}

} // namespace

SDL& ensureSDL()
{
    for (int attempt = 1;; ++attempt) {
        try {
            return SDL::instance();
        } catch (const SDLError&) {
            if (attempt == ATTEMPTS)
                throw;
            // The video sub-system failed to reach the X server: start over.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            pause();
        }
    }
}

void ensureGLContext(int width, int height)
{
    ensureSDL();
    // Built after the SDL wrapper, so destroyed before it: the GL state goes
    // while its context still exists.
    static const std::unique_ptr<GLState> state = openContext(width, height);
}
