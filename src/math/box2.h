// Integer screen rectangle: minimum corner (x0, y0), maximum corner (x1, y1).
#pragma once

#include <string>

struct box2 {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    constexpr box2() = default;
    constexpr box2(int x0_, int y0_, int x1_, int y1_) : x0(x0_), y0(y0_), x1(x1_), y1(y1_) {}

    constexpr int width() const { return x1 - x0; }
    constexpr int height() const { return y1 - y0; }
    // Midpoints truncated toward zero: the centre of (-3, 0, 0, 0) is -1.
    constexpr int centerX() const { return static_cast<int>((x0 + x1) * 0.5); }
    constexpr int centerY() const { return static_cast<int>((y0 + y1) * 0.5); }
    constexpr double aspectRatio() const { return static_cast<double>(width()) / height(); }

    // The largest box of the given width/height ratio centred in this one:
    // the excess is cut half from each side, each half rounded to the
    // nearest integer (ties to even).
    box2 fittedToAspect(double ratio) const;

    constexpr bool operator==(const box2& b) const { return x0 == b.x0 && y0 == b.y0 && x1 == b.x1 && y1 == b.y1; }
    constexpr bool operator!=(const box2& b) const { return !(*this == b); }
};

std::string toString(const box2& b);
