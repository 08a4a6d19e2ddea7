// The audio device is handed the game window's native handle: it must be the
// X11 window SDL opened, and null before there is one.
#include "sdl/windowhandle.h"
#include "support/glcontext.h"

#include <SDL.h>
#include <gtest/gtest.h>
// After gtest: Xlib defines None, a name gtest uses.
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>

TEST(NativeWindowHandle, IsTheX11WindowOfTheGameWindow)
{
    if (SDL_GetVideoSurface() == nullptr) {
        EXPECT_EQ(nativeWindowHandle(), nullptr);
    }
    ensureGLContext();
    void* handle = nativeWindowHandle();
    ASSERT_NE(handle, nullptr);

    // The X server knows the window by that id.
    Display* display = XOpenDisplay(std::getenv("DISPLAY"));
    ASSERT_NE(display, nullptr);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, static_cast<Window>(reinterpret_cast<uintptr_t>(handle)), &attributes);
    XCloseDisplay(display);
    EXPECT_NE(found, 0);
}
