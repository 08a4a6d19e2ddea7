/*
 * Splits a number into floor and remainder: -2.5 has floor -3, which is odd, so it becomes -2.
 */
#include "math/rounding.h"

#include <cmath>

namespace scalar {

int roundToInt(double x)
{
    const double below = std::floor(x);
    const double fraction = x - below;
    double result = below;
    if (fraction > 0.5)
        result = below + 1.0;
    else if (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)
        result = below + 1.0;
    return static_cast<int>(result);
}

} // namespace scalar
