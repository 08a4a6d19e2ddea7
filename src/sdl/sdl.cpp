#include "sdl/sdl.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"

#include <SDL.h>

namespace {

std::string subsystemName(uint32_t flags)
{
    switch (flags) {
    case SDL_INIT_TIMER: return "timer";
    case SDL_INIT_AUDIO: return "audio";
    case SDL_INIT_VIDEO: return "video";
    case SDL_INIT_JOYSTICK: return "joystick";
    default: return strFormat("0x%x", static_cast<unsigned>(flags));
    }
}

} // namespace

SDL& SDL::instance()
{
    // Destroyed at exit like any static; a failed start leaves no instance,
    // so the next call starts again.
    struct Instance : SDL {};
    static Instance sdl;
    return sdl;
}

SDL::SDL()
{
    const LogStep step("sdl.state.SDL.this()");
    if (SDL_Init(0) != 0)
        throw SDLError("Unable to initialize SDL");
    try {
        initSubSystem(SDL_INIT_TIMER);
        initSubSystem(SDL_INIT_VIDEO);
        initSubSystem(SDL_INIT_JOYSTICK);
    } catch (const SDLError&) {
        // No instance will exist to shut down what did start.
        SDL_Quit();
        throw;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        joysticks_.push_back(std::make_unique<SDLJoystick>(i));
        const SDLJoystick& pad = *joysticks_.back();
        FileLogger::instance().log(Logger::INFO, strFormat("gamepad %d: %s (%d axes, %d buttons, %d hats)", i + 1,
                                                           pad.name().c_str(), pad.axisCount(), pad.buttonCount(),
                                                           pad.hatCount()));
    }
    // SDL 1.2 takes the event type as a byte: its "all events" is 0xFF.
    SDL_EventState(static_cast<Uint8>(SDL_ALLEVENTS), SDL_ENABLE);
}

SDL::~SDL()
{
    const LogStep step("sdl.state.SDL.~this()");
    joysticks_.clear();
    SDL_Quit();
}

void SDL::initSubSystem(uint32_t flags)
{
    if (SDL_WasInit(0xFFFF) & flags)
        return;
    // The display can refuse a connection for a moment (a desktop still
    // starting, an X server under load): a few tries over about a second.
    for (int attempt = 1; SDL_InitSubSystem(flags) != 0; ++attempt) {
        FileLogger::instance().log(Logger::WTF, strFormat("Unable to initialize SDL subsystem %s (try %d of %d): %s",
                                                          subsystemName(flags).c_str(), attempt, DISPLAY_TRIES,
                                                          SDL_GetError()));
        if (attempt == DISPLAY_TRIES)
            // SDL's reason follows, "Couldn't open X11 display" for one.
            throw SDLError(std::string("Unable to initialize SDL subsystem. ") + SDL_GetError());
        SDL_Delay(DISPLAY_RETRY_PAUSE_MS);
    }
}

void SDL::quitSubSystem(uint32_t flags)
{
    SDL_QuitSubSystem(flags);
}

std::string SDL::keyName(int key) const
{
    if (key < 0 || key >= SDLKeyboard::KEY_COUNT)
        return "";
    const char* name = SDL_GetKeyName(static_cast<SDLKey>(key));
    return name ? name : "";
}

int SDL::attachJoystick(std::unique_ptr<SDLJoystick> joystick)
{
    joysticks_.push_back(std::move(joystick));
    return joystickCount() - 1;
}

void SDL::detachLastJoystick()
{
    if (!joysticks_.empty())
        joysticks_.pop_back();
}
