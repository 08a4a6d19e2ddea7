// A real GL context for GL tests: an SDL OpenGL window opened once per
// process through the game's SDL wrapper, with the process-wide GLState.
// The X server here refuses about one connection in twelve, so opening is
// retried a few times before the test gives up.
#pragma once

class SDL;

// Starts the SDL wrapper (video included), retrying a refused X connection.
SDL& ensureSDL();

// Opens the window and creates GLState::current() on the first call; later
// calls do nothing (the first size stays).
void ensureGLContext(int width = 256, int height = 256);
