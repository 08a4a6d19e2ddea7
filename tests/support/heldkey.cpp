// Kept apart: the X headers define None, Bool and Status as macros.
#include "support/heldkey.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "support/xdisplay.h"

HeldKey::HeldKey(const std::string& keysym)
{
    // The server here refuses a connection now and then: try again.
    for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            pause(0.1);
    }
    if (!display_)
        return;
    Display* d = static_cast<Display*>(display_);
    code_ = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    if (code_ == 0)
        return;
    XTestFakeKeyEvent(d, code_, True, CurrentTime);
    XSync(d, False);
    pressed_ = true;
}

HeldKey::~HeldKey()
{
    if (!display_)
        return;
    Display* d = static_cast<Display*>(display_);
    if (pressed_) {
        XTestFakeKeyEvent(d, code_, False, CurrentTime);
        XSync(d, False);
    }
    XCloseDisplay(d);
}
