// Kept in its own file: the X11 headers define macros (None, Bool, Status)
// that clash with the rest of the code.
#include "platform/notice.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The smallest box; a longer text (a path in an error) widens it up to
// MAX_TEXT_WIDTH, then wraps onto more lines.
constexpr int WIDTH = 360;
constexpr int HEIGHT = 120;
constexpr int MAX_TEXT_WIDTH = 640;
constexpr int LINE_HEIGHT = 18;
constexpr int BUTTON_W = 80;
constexpr int BUTTON_H = 28;

// Some X connections here fail at random (EAGAIN): try a few times.
Display* openDisplay()
{
    // Eight failures with 100 ms after each make a caller without a display wait about 0.8 s for
    // its nullptr.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

// Measures, lays out and draws the box, but owns none of its X resources: showNotice() creates and
// frees them. The font must be set before layOut(), which measures with it; the window and gc are
// needed only from paint() on.
struct Dialog {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XFontStruct* font = nullptr;
    unsigned long background = 0;
    unsigned long foreground = 0;
    unsigned long buttonFace = 0;
    std::vector<std::string> lines;
    int width = WIDTH;
    int height = HEIGHT;

    int buttonX() const { return (width - BUTTON_W) / 2; }
    // Counted from the bottom edge, so the button moves down as lines are added: 120 - 28 - 16 =
    // 76 for one line.
    int buttonY() const { return height - BUTTON_H - 16; }

    // Left and top edges count, right and bottom do not: in a box 360 wide, x from 140 to 219
    // hits.
    bool onButton(int x, int y) const
    {
        return x >= buttonX() && x < buttonX() + BUTTON_W && y >= buttonY() && y < buttonY() + BUTTON_H;
    }

    // Without a font it estimates six pixels per byte, so that the layout still gets usable
    // widths.
    int textWidth(const std::string& s) const
    {
        return font ? XTextWidth(font, s.c_str(), static_cast<int>(s.size())) : static_cast<int>(s.size()) * 6;
    }

    // Breaks the text at spaces into lines no wider than MAX_TEXT_WIDTH (a
    // word wider than that stands alone) and sizes the box to hold them.
    void layOut(const std::string& text)
    {
        std::string line;
        size_t start = 0;
        // With <=, an empty text still makes one pass, with an empty word, and ends once start is
        // past the size.
        while (start <= text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            const std::string longer = line.empty() ? word : line + " " + word;
            // The check for an empty line keeps an overwide first word from pushing a blank line
            // ahead of itself.
            if (!line.empty() && textWidth(longer) > MAX_TEXT_WIDTH) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            start = end + 1;
        }
        // The loop pushes a line only when the next word overflows it, so the last one is still
        // pending here.
        lines.push_back(line);
        for (const std::string& l : lines)
            width = std::max(width, textWidth(l) + 40);
        // One line keeps the 120 pixels; three lines give 120 + 2 * 18 = 156.
        height = HEIGHT + (static_cast<int>(lines.size()) - 1) * LINE_HEIGHT;
    }

    // Redraws everything from the background up, so it can answer any Expose. The last text
    // baseline stays 34 pixels above the button however many lines there are.
    void paint()
    {
        XSetForeground(display, gc, background);
        XFillRectangle(display, window, gc, 0, 0, width, height);
        XSetForeground(display, gc, foreground);
        for (size_t i = 0; i < lines.size(); ++i)
            XDrawString(display, window, gc, (width - textWidth(lines[i])) / 2,
                        42 + static_cast<int>(i) * LINE_HEIGHT, lines[i].c_str(), static_cast<int>(lines[i].size()));
        XSetForeground(display, gc, buttonFace);
        XFillRectangle(display, window, gc, buttonX(), buttonY(), BUTTON_W, BUTTON_H);
        XSetForeground(display, gc, foreground);
        // XDrawRectangle covers one pixel more than the size it is given; the - 1 keeps the
        // outline on the button's face.
        XDrawRectangle(display, window, gc, buttonX(), buttonY(), BUTTON_W - 1, BUTTON_H - 1);
        const std::string ok = "OK";
        XDrawString(display, window, gc, buttonX() + (BUTTON_W - textWidth(ok)) / 2, buttonY() + 18, ok.c_str(),
                    static_cast<int>(ok.size()));
        XFlush(display);
    }
};

// A refused focus request (a window manager may hold the focus) must not end
// the program the way Xlib's default handler would.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

unsigned long namedColour(Display* display, const char* name, unsigned long fallback)
{
    XColor exact;
    XColor screen;
    const Colormap map = DefaultColormap(display, DefaultScreen(display));
    // The pixel comes from the closest colour the screen can show, not from the exact one in the
    // colour database.
    if (XAllocNamedColor(display, map, name, &screen, &exact))
        return screen.pixel;
    return fallback;
}

} // namespace

// Blocks in its own event loop, on its own X connection, until the player dismisses the box.
// Returns false only when no display could be opened.
bool showNotice(const std::string& caption, const std::string& text, bool orStandardError)
{
    Display* display = openDisplay();
    if (!display) {
        if (orStandardError)
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return false;
    }
    // The handler is shared by the whole process, so the previous one is kept and put back at the
    // end.
    XErrorHandler previousHandler = XSetErrorHandler(ignoreXError);
    const int screen = DefaultScreen(display);
    Dialog d;
    d.display = display;
    d.background = namedColour(display, "gray90", WhitePixel(display, screen));
    d.foreground = BlackPixel(display, screen);
    d.buttonFace = namedColour(display, "gray75", WhitePixel(display, screen));
    d.font = XLoadQueryFont(display, "-*-helvetica-medium-r-normal--14-*-*-*-*-*-*-*");
    if (!d.font)
        d.font = XLoadQueryFont(display, "fixed");
    // Must follow the font and precede the window, whose position and size come from the result.
    d.layOut(text);
    // Centred, but never off the left or top edge: a box wider than the screen starts at 0.
    const int x = std::max(0, (DisplayWidth(display, screen) - d.width) / 2);
    const int y = std::max(0, (DisplayHeight(display, screen) - d.height) / 2);
    d.window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, d.width, d.height, 1, d.foreground,
                                   d.background);

    XStoreName(display, d.window, caption.c_str());
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.c_str()), static_cast<int>(caption.size()));
    XClassHint classHint;
    char resName[] = "orbivex-notice";
    char resClass[] = "Orbivex";
    classHint.res_name = resName;
    classHint.res_class = resClass;
    XSetClassHint(display, d.window, &classHint);
    const Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Format 32 makes Xlib read an array of longs, which is what an Atom is on the client side.
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialogType), 1);
    // A fixed size: there is nothing to lay out again.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | PMinSize | PMaxSize;
    hints->x = x;
    hints->y = y;
    hints->min_width = hints->max_width = d.width;
    hints->min_height = hints->max_height = d.height;
    XSetWMNormalHints(display, d.window, hints);
    XFree(hints);
    // Without this protocol, a window manager's close button would typically cut the X connection,
    // and Xlib would then end the whole process.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, d.window, &deleteWindow, 1);

    // Selected before the window is mapped, or the first MapNotify and Expose could be missed and
    // the box stay blank.
    XSelectInput(display, d.window, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
    d.gc = XCreateGC(display, d.window, 0, nullptr);
    if (d.font)
        XSetFont(display, d.gc, d.font->fid);
    XMapRaised(display, d.window);

    bool done = false;
    while (!done) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        // Focus waits for this event because the server refuses it to a window that is not yet
        // viewable.
        case MapNotify:
            // Without a window manager nobody else gives it the keyboard.
            XSetInputFocus(display, d.window, RevertToParent, CurrentTime);
            break;
        case Expose:
            // The count says how many Expose events still follow; painting on the last one avoids
            // redrawing for each.
            if (event.xexpose.count == 0)
                d.paint();
            break;
        case KeyPress: {
            // Index 0 is the key without modifiers, so Shift or Caps Lock makes no difference.
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            done = key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
            break;
        }
        case ButtonPress:
            done = event.xbutton.button == Button1 && d.onButton(event.xbutton.x, event.xbutton.y);
            break;
        case ClientMessage:
            done = static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow;
            break;
        // The window is already gone here, so XDestroyWindow below raises an error that
        // ignoreXError swallows.
        case DestroyNotify:
            done = true;
            break;
        default:
            break;
        }
    }
    if (d.font)
        XFreeFont(display, d.font);
    XFreeGC(display, d.gc);
    XDestroyWindow(display, d.window);
    XCloseDisplay(display);
    // Restored only after XCloseDisplay, which still delivers errors of pending requests.
    XSetErrorHandler(previousHandler);
    return true;
}
