// Rounding of reals to integers for pixel rectangles.
#pragma once

namespace scalar {

// Nearest integer; an exact half goes to the even neighbour (2.5 -> 2,
// 3.5 -> 4), whatever the floating-point rounding mode.
int roundToInt(double x);

} // namespace scalar
