/*
 * Shrinks an integer rectangle to a wanted width/height ratio and writes rectangles as text.
 */
#include "math/box2.h"

#include "math/common.h"
#include "math/rounding.h"
#include "core/format.h"

box2 box2::fittedToAspect(double ratio) const
{
    box2 r = *this;
    const double w = width();
    const double h = height();
    // A 0 by 0 box gives NaN here, which fails both comparisons, so it comes back unchanged.
    const double current = w / h;
    if (current < ratio) {
        // 100 by 100 at ratio 2 has 50 too much height: 25 goes from each end.
        const int half = scalar::roundToInt((h - w / ratio) * 0.5);
        r.y0 += half;
        r.y1 -= half;
    } else if (current > ratio) {
        const int half = scalar::roundToInt((w - h * ratio) * 0.5);
        r.x0 += half;
        r.x1 -= half;
    }
    return r;
}

std::string toString(const box2& b)
{
    return strFormat("( %s , %s ) - ( %s , %s )", toString(b.x0).c_str(), toString(b.y0).c_str(),
                     toString(b.x1).c_str(), toString(b.y1).c_str());
}
