// Kept in its own file: the X11 headers define macros (None, Bool, Status)
// that clash with the rest of the code.
#include "platform/lastwords.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void onEndSignal(int signal) { caughtSignal = signal; }

std::function<void()>& lastSave()
{
    static std::function<void()> save;
    return save;
}

// Once: a save that itself met the dead display must not run again.
void sayLastWords()
{
    std::function<void()>& save = lastSave();
    if (!save)
        return;
    const std::function<void()> run = std::move(save);
    save = nullptr;
    run();
}

int onXIOError(Display*)
{
    std::fprintf(stderr, "Orbivex: the connection to the X display was lost\n");
    sayLastWords();
    std::fflush(nullptr);
    // Nothing more may touch the display or the GL context: no destructors.
    _exit(1);
}

} // namespace

void catchEndSignals()
{
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int endSignal() { return caughtSignal; }

LastWords::LastWords(std::function<void()> save)
{
    static const bool registered = std::atexit(sayLastWords) == 0;
    (void)registered;
    lastSave() = std::move(save);
    XSetIOErrorHandler(onXIOError);
}

LastWords::~LastWords() { lastSave() = nullptr; }
