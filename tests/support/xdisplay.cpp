// Kept apart: the X headers define None, Bool and Status as macros.
#include "support/xdisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/pngwriter.h"

namespace {

Display* dpy(void* d) { return static_cast<Display*>(d); }

// Pixels that vanish between the lookup and the read must not end the test.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Walks the window tree from parent and appends viewable windows whose title matches exactly.
// Starting from the root at depth 0, it looks at the root's children and at their children, no
// deeper.
void collect(Display* d, Window parent, const std::string& title, std::vector<unsigned long>& found, int depth)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window can vanish after XQueryTree listed it, in which case the attribute call fails
        // and the window is skipped. A window that is not viewable has no viewable children, so
        // its subtree can be skipped too.
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (title == name)
                found.push_back(children[i]);
            XFree(name);
        }
        // A window manager would put the client one level down.
        if (depth < 1)
            collect(d, children[i], title, found, depth + 1);
    }
    // Xlib allocates the child list at every level and the caller has to free it.
    if (children)
        XFree(children);
}

} // namespace

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(seconds * 1e6)));
}

int Screenshot::differingPixels(const Screenshot& other, float fx0, float fy0, float fx1, float fy1,
                                int tolerance) const
{
    // Screens of different sizes count as wholly different: the result is then the full pixel
    // count, not just that of the region.
    if (other.width != width || other.height != height)
        return width * height;
    int n = 0;
    for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y)
        for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x)
            if (std::abs(red(x, y) - other.red(x, y)) > tolerance
                || std::abs(green(x, y) - other.green(x, y)) > tolerance
                || std::abs(blue(x, y) - other.blue(x, y)) > tolerance)
                ++n;
    return n;
}

void Screenshot::save(const std::string& fileName) const { writePNG(fileName, width, height, pixels); }

XDisplay::XDisplay()
{
    // Xlib's default handler ends the process on an error such as a window that no longer exists.
    // The replacement applies to the whole process, and failures then show up as return values of
    // the calls.
    XSetErrorHandler(ignoreXError);
    // Tries up to 20 times, 0.1 s apart, so about two seconds pass before it gives up. display_
    // then stays null and isOpen() is false; the other methods use the connection without checking
    // it.
    for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            pause(0.1);
    }
}

XDisplay::~XDisplay()
{
    if (display_)
        XCloseDisplay(dpy(display_));
}

std::vector<unsigned long> XDisplay::windowsNamed(const std::string& title)
{
    std::vector<unsigned long> found;
    Display* d = dpy(display_);
    collect(d, DefaultRootWindow(d), title, found, 0);
    return found;
}

// Returns the instance name (res_name) of the window's WM_CLASS property, not the class part, or
// an empty string when the property is absent.
std::string XDisplay::windowClass(unsigned long window)
{
    XClassHint hint;
    hint.res_name = nullptr;
    hint.res_class = nullptr;
    std::string result;
    if (XGetClassHint(dpy(display_), window, &hint)) {
        if (hint.res_name)
            result = hint.res_name;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return result;
}

bool XDisplay::geometry(unsigned long window, int& x, int& y, int& width, int& height)
{
    Display* d = dpy(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes))
        return false;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to root coordinates instead. On failure
    // above, the outputs are left untouched.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

void XDisplay::focus(unsigned long window)
{
    XSetInputFocus(dpy(display_), window, RevertToPointerRoot, CurrentTime);
    // XSync sends the request and waits until the server has handled it, so the change is in
    // force, or its error reported, when the method returns.
    XSync(dpy(display_), False);
}

void XDisplay::killClient(unsigned long window)
{
    XKillClient(dpy(display_), window);
    XSync(dpy(display_), False);
}

void XDisplay::key(const std::string& keysym)
{
    Display* d = dpy(display_);
    // Looks up the physical key for the symbol in the current keyboard layout. No modifier is
    // pressed with it, so a symbol that needs Shift produces the unshifted one of that key.
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    // Holds the key for 50 ms, which gives a program that polls key states time to see it down.
    pause(0.05);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

void XDisplay::moveTo(int screenX, int screenY)
{
    Display* d = dpy(display_);
    XTestFakeMotionEvent(d, DefaultScreen(d), screenX, screenY, CurrentTime);
    XSync(d, False);
}

// Clicks wherever the pointer is, so moveTo comes first. Press and release are synchronised
// separately to keep them 50 ms apart on the server.
void XDisplay::click(int button)
{
    Display* d = dpy(display_);
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), True, CurrentTime);
    XSync(d, False);
    pause(0.05);
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(d, False);
}

namespace {

Screenshot readImage(Display* d, Window drawable, int x, int y, int width, int height)
{
    Screenshot shot;
    // Yields null when the rectangle is not fully inside the drawable and the screen, or when the
    // window is gone or not viewable; the caller then gets an empty Screenshot.
    XImage* image = XGetImage(d, drawable, x, y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (int row = 0; row < shot.height; ++row)
        for (int column = 0; column < shot.width; ++column) {
            const unsigned long p = XGetPixel(image, column, row);
            // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Red and
            // blue trade places on storing and alpha is set to opaque: 0xFF8020 becomes
            // 0xFF2080FF.
            const uint32_t r = (p & image->red_mask) >> 16;
            const uint32_t g = (p & image->green_mask) >> 8;
            const uint32_t b = p & image->blue_mask;
            shot.pixels[static_cast<size_t>(row) * shot.width + column] = r | (g << 8) | (b << 16) | 0xFF000000u;
        }
    // Frees the pixel data along with the image structure.
    XDestroyImage(image);
    return shot;
}

} // namespace

Screenshot XDisplay::grab(unsigned long window)
{
    Display* d = dpy(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes))
        return Screenshot();
    return readImage(d, window, 0, 0, attributes.width, attributes.height);
}

Screenshot XDisplay::grabScreen(int x, int y, int width, int height)
{
    Display* d = dpy(display_);
    return readImage(d, DefaultRootWindow(d), x, y, width, height);
}

void XDisplay::screenSize(int& width, int& height)
{
    Display* d = dpy(display_);
    // Both sizes come from data Xlib received when the connection opened, so no request goes to
    // the server.
    width = DisplayWidth(d, DefaultScreen(d));
    height = DisplayHeight(d, DefaultScreen(d));
}
