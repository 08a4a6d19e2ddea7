/*
 * Settles the aspect ratio first, then lets box2 fit it into the window.
 */
#include "program/viewportfit.h"

#include <algorithm>
#include <cmath>

namespace viewportfit {

double chooseAspect(int width, int height, double aspect)
{
    if (std::fabs(aspect) >= 0.0001)
        return aspect;
    const double own = static_cast<double>(width) / static_cast<double>(height);
    // A 2000 x 1000 window has the ratio 2.0 and gets 16/9.
    return std::clamp(own, MIN_ASPECT, MAX_ASPECT);
}

box2 fit(int width, int height, double aspect)
{
    return box2(0, 0, width, height).fittedToAspect(chooseAspect(width, height, aspect));
}

} // namespace viewportfit
