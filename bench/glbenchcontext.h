// A GL context for benchmark programs (which link only the game library):
// opens an SDL OpenGL window once and makes the process-wide GLState,
// retrying the X connection that this machine's server sometimes refuses.
#pragma once

#include "gl/glstate.h"
#include "sdl/sdl.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

inline void ensureBenchGLContext(int width = 256, int height = 256) {
    static const std::unique_ptr<GLState> state = [width, height] {
        for (int attempt = 1;; ++attempt) {
            try {
                SDL::instance();
                if (SDL_SetVideoMode(width, height, 0, SDL_OPENGL | SDL_DOUBLEBUF) != nullptr)
                    break;
            } catch (const SDLError&) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
            if (attempt == 8)
                throw std::runtime_error(std::string("cannot open a GL window: ") + SDL_GetError());
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        auto created = std::make_unique<GLState>(GLState::OPENGL_2_0);
        GLState::setCurrent(created.get());
        created->setViewport(box2(0, 0, width, height));
        created->setScissor(box2(0, 0, width, height));
        return created;
    }();
}
