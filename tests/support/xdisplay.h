// The test side of the X server: finds windows by title, sends real input
// through the XTest extension and reads window pixels, as a player's desktop
// would see them. X handles are kept as plain integers so that the X
// headers' macros stay out of the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window pixels, top row first, red in the lowest byte (writePNG's layout).
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    int red(int x, int y) const { return static_cast<int>(at(x, y) & 0xFF); }
    int green(int x, int y) const { return static_cast<int>((at(x, y) >> 8) & 0xFF); }
    int blue(int x, int y) const { return static_cast<int>((at(x, y) >> 16) & 0xFF); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Pixels of the region (fractions of the size) whose colour passes the test.
    template <class Test>
    int count(float fx0, float fy0, float fx1, float fy1, Test test) const
    {
        int n = 0;
        for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y)
            for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x)
                if (test(red(x, y), green(x, y), blue(x, y)))
                    ++n;
        return n;
    }
    // Pixels of the region that differ from `other` by more than `tolerance`
    // in any channel.
    int differingPixels(const Screenshot& other, float fx0, float fy0, float fx1, float fy1,
                        int tolerance = 40) const;
    void save(const std::string& fileName) const;
};

class XDisplay {
public:
    // Opens $DISPLAY, retrying the connections that fail at random here.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // Viewable top-level windows with this title, in stacking order.
    std::vector<unsigned long> windowsNamed(const std::string& title);
    std::string windowClass(unsigned long window);
    // Position on the screen and size.
    bool geometry(unsigned long window, int& x, int& y, int& width, int& height);

    void focus(unsigned long window);
    // Closes the X connection of the client that made the window, as the X
    // server does when a window is killed or the session ends.
    void killClient(unsigned long window);
    // keysym as X names it: "Return", "Escape", "Down", "space", "x" ...
    void key(const std::string& keysym);
    void moveTo(int screenX, int screenY);
    void click(int button);
    Screenshot grab(unsigned long window);
    // What the screen shows in this rectangle, whichever window draws it.
    Screenshot grabScreen(int x, int y, int width, int height);
    // The size of the screen.
    void screenSize(int& width, int& height);

private:
    void* display_ = nullptr;
};

// Sleeps for the given seconds.
void pause(double seconds);
