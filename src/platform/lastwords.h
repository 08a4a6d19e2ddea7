// What the game does when it is told to end from outside: SIGTERM or SIGHUP
// (the session ends, the window's terminal closes) and the loss of the X
// connection (the X server goes, the window is killed). Each must keep the
// settings the player already changed in the menus.
//
// A signal only raises a flag that the main loop reads: the game then ends
// the way Quit does, saving on its way out. A lost X connection cannot be
// waited out: Xlib ends the process once its I/O error handler returns, and
// its default error handler calls exit() for the errors a killed window
// brings (GLX asking for the geometry of a window that is gone). So the
// saving callback also runs from those ways out.
#pragma once

#include <functional>

// Installs the SIGTERM and SIGHUP handlers.
void catchEndSignals();
// The signal that asked the game to end, or 0.
int endSignal();

// While it lives, `save` runs (once) when the X connection is lost (the
// process then ends with status 1) or when the process ends by exit()
// without returning through its owner. Make it before any X display is
// opened, so that the window's own I/O error handler passes the loss on.
class LastWords {
public:
    explicit LastWords(std::function<void()> save);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;
};
