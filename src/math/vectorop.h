// Element-wise helpers shared by the vector, matrix and box types.
//
// The "never assigned" value of an element: NaN for floating-point types, so
// that a forgotten assignment shows up as NaN rather than as a plausible
// number, and 0 for integer types, which have no NaN.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace vectorop {

template <class T>
constexpr T unset()
{
    if constexpr (std::is_floating_point<T>::value)
        return std::numeric_limits<T>::quiet_NaN();
    else
        return T(0);
}

// Minimum and maximum that ignore a NaN operand, so that a box whose corners
// were never assigned is the neutral element of a union.
template <class T>
constexpr T minIgnoringNaN(T a, T b)
{
    if constexpr (std::is_floating_point<T>::value)
        return std::fmin(a, b);
    else
        return a < b ? a : b;
}

template <class T>
constexpr T maxIgnoringNaN(T a, T b)
{
    if constexpr (std::is_floating_point<T>::value)
        return std::fmax(a, b);
    else
        return a > b ? a : b;
}

// out = a * b for n x n row-major matrices (out must not alias a or b).
template <int N, class T>
constexpr void multiplySquare(const T* a, const T* b, T* out)
{
    for (int row = 0; row < N; ++row)
        for (int column = 0; column < N; ++column) {
            T sum = T(0);
            for (int k = 0; k < N; ++k)
                sum += a[N * row + k] * b[N * k + column];
            out[N * row + column] = sum;
        }
}

} // namespace vectorop
