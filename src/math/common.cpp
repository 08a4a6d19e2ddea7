#include "math/common.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/format.h"

namespace scalar {

float sqrt(float x)
{
    return std::sqrt(x);
}

namespace {

// 2^y with the integer part of y applied as an exact change of the binary
// exponent and only the fraction going through exp2: the result keeps full
// precision even for large exponents.
template <class T>
T exp2Split(T y)
{
    if (!std::isfinite(y))
        return std::exp2(y);
    const T whole = std::floor(y);
    if (whole > T(INT_MAX) || whole < T(INT_MIN))
        return std::exp2(y);
    const T fraction = y - whole;
    return std::ldexp(std::exp2(fraction), static_cast<int>(whole));
}

} // namespace

float pow(float base, float exponent)
{
    return exp2Split<float>(exponent * std::log2(base));
}

double pow(double base, double exponent)
{
    return exp2Split<double>(exponent * std::log2(base));
}

double linearstep(double edge0, double edge1, double x)
{
    if (x <= edge0)
        return 0.0;
    if (x >= edge1)
        return 1.0;
    return (x - edge0) / (edge1 - edge0);
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = linearstep(edge0, edge1, x);
    return t * t * (3.0 - 2.0 * t);
}

double boxstep(double edge0, double edge1, double x)
{
    return (edge0 < x && x < edge1) ? 1.0 : 0.0;
}

double expApprox(double x)
{
    // The cubic's root: below it the approximation would go negative.
    if (x < -1.15365)
        return 0.0;
    return 1.0 + x * (1.0 + x * (0.5 + x * 0.3333333333333));
}

} // namespace scalar

namespace {

template <class T>
std::string shortestText(T value, int maxDigits, T (*parse)(const char*, char**))
{
    std::string text;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        text = strFormat("%.*g", digits, static_cast<double>(value));
        if (parse(text.c_str(), nullptr) == value)
            break;
    }
    return text;
}

} // namespace

std::string toString(float value)
{
    return shortestText<float>(value, 9, std::strtof);
}

std::string toString(double value)
{
    return shortestText<double>(value, 17, std::strtod);
}

std::string toString(int value)
{
    return strFormat("%d", value);
}
