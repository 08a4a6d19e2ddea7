// Two-component vector value (screen positions, mouse motion, sizes).
// A default-constructed float vector holds NaN, an int vector 0.
#pragma once

#include <cmath>
#include <string>

#include "math/common.h"
#include "math/vectorop.h"
#include "core/format.h"

template <class T>
struct Vec2 {
    T x = vectorop::unset<T>();
    T y = vectorop::unset<T>();

    constexpr Vec2() = default;
    constexpr Vec2(T x_, T y_) : x(x_), y(y_) {}
    // Sets both components to s; being explicit, it keeps a plain number from turning into a
    // vector unnoticed.
    constexpr explicit Vec2(T s) : x(s), y(s) {}
    // Converts the element type by static_cast, which cuts off fractions: (1.7, -1.7) becomes the
    // int vector (1, -1).
    template <class U>
    constexpr explicit Vec2(const Vec2<U>& v) : x(static_cast<T>(v.x)), y(static_cast<T>(v.y)) {}

    static const Vec2 ZERO;
    static const Vec2 ONE;

    constexpr Vec2 operator+(Vec2 v) const { return Vec2(x + v.x, y + v.y); }
    constexpr Vec2 operator-(Vec2 v) const { return Vec2(x - v.x, y - v.y); }
    constexpr Vec2 operator-() const { return Vec2(-x, -y); }
    // Component-wise product.
    constexpr Vec2 operator*(Vec2 v) const { return Vec2(x * v.x, y * v.y); }
    constexpr Vec2 operator*(T s) const { return Vec2(x * s, y * s); }
    constexpr Vec2 operator/(T s) const { return Vec2(x / s, y / s); }
    // The operand is taken by value, so v += v works on a copy and is sound.
    Vec2& operator+=(Vec2 v) { return *this = *this + v; }
    Vec2& operator-=(Vec2 v) { return *this = *this - v; }
    Vec2& operator*=(T s) { return *this = *this * s; }
    // Exact, without tolerance. A NaN component makes this false, so a default-constructed float
    // vector does not even equal itself.
    constexpr bool operator==(Vec2 v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(Vec2 v) const { return !(*this == v); }

    constexpr T dot(Vec2 v) const { return x * v.x + y * v.y; }
    constexpr T squaredLength() const { return dot(*this); }
    // The root is cast back to T, so an int vector loses the fraction: (1, 1) has length 1.
    T length() const { return static_cast<T>(std::sqrt(squaredLength())); }
    // Multiplies by 1/length without a zero check: a zero vector gives NaN.
    Vec2 normalized() const { return *this * (T(1) / length()); }
};

template <class T>
const Vec2<T> Vec2<T>::ZERO(T(0), T(0));
template <class T>
const Vec2<T> Vec2<T>::ONE(T(1), T(1));

// Both arguments deduce T, so the scalar must have exactly the element type: 2.0f * v compiles for
// a vec2, 2 * v does not.
template <class T>
constexpr Vec2<T> operator*(T s, Vec2<T> v)
{
    return v * s;
}

template <class T>
std::string toString(const Vec2<T>& v)
{
    return strFormat("(%s %s)", toString(v.x).c_str(), toString(v.y).c_str());
}

using vec2 = Vec2<float>;
using vec2i = Vec2<int>;
using vec2d = Vec2<double>;
