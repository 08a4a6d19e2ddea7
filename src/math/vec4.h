// Four-component vector value: homogeneous points and RGBA colours.
// A default-constructed float vector holds NaN, an int vector 0.
#pragma once

#include <cmath>
#include <string>

#include "math/common.h"
#include "math/vec3.h"
#include "math/vectorop.h"
#include "core/format.h"

template <class T>
struct Vec4 {
    T x = vectorop::unset<T>();
    T y = vectorop::unset<T>();
    T z = vectorop::unset<T>();
    T w = vectorop::unset<T>();

    constexpr Vec4() = default;
    constexpr Vec4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Extends a three-component vector: w = 1 makes a point that a matrix translates, w = 0 a
    // direction that it does not.
    constexpr Vec4(Vec3<T> v, T w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Fills w as well, so Vec4(0) has w = 0 and is not the origin as a homogeneous point.
    constexpr explicit Vec4(T s) : x(s), y(s), z(s), w(s) {}
    template <class U>
    constexpr explicit Vec4(const Vec4<U>& v)
        : x(static_cast<T>(v.x)), y(static_cast<T>(v.y)), z(static_cast<T>(v.z)), w(static_cast<T>(v.w))
    {
    }

    static const Vec4 ZERO;
    static const Vec4 ONE;

    // Drops w without dividing by it, so for a homogeneous point the result is its position only
    // when w is 1.
    constexpr Vec3<T> xyz() const { return Vec3<T>(x, y, z); }

    // Takes w along like any other component: two points with w = 1 add up to w = 2, and their
    // difference has w = 0, a direction.
    constexpr Vec4 operator+(Vec4 v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    constexpr Vec4 operator-(Vec4 v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    constexpr Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    // Component-wise product.
    constexpr Vec4 operator*(Vec4 v) const { return Vec4(x * v.x, y * v.y, z * v.z, w * v.w); }
    constexpr Vec4 operator*(T s) const { return Vec4(x * s, y * s, z * s, w * s); }
    constexpr Vec4 operator/(T s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(Vec4 v) { return *this = *this + v; }
    Vec4& operator-=(Vec4 v) { return *this = *this - v; }
    Vec4& operator*=(T s) { return *this = *this * s; }
    // Compares all four components exactly; a NaN in one of them makes the vectors unequal.
    constexpr bool operator==(Vec4 v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    constexpr bool operator!=(Vec4 v) const { return !(*this == v); }

    constexpr T dot(Vec4 v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    constexpr T squaredLength() const { return dot(*this); }
    // Includes w: (3, 4, 0, 1) has length sqrt(26), not 5. For the length of the spatial part take
    // xyz() first, as ViewVolume does for its plane normals.
    T length() const { return static_cast<T>(std::sqrt(squaredLength())); }
    // Multiplies by 1/length without a zero check: a zero vector gives NaN.
    Vec4 normalized() const { return *this * (T(1) / length()); }
};

template <class T>
const Vec4<T> Vec4<T>::ZERO(T(0), T(0), T(0), T(0));
template <class T>
const Vec4<T> Vec4<T>::ONE(T(1), T(1), T(1), T(1));

// Lets the scalar stand on the left; it must have exactly the element type, because T is deduced
// from both arguments.
template <class T>
constexpr Vec4<T> operator*(T s, Vec4<T> v)
{
    return v * s;
}

template <class T>
std::string toString(const Vec4<T>& v)
{
    return strFormat("( %s , %s , %s , %s )", toString(v.x).c_str(), toString(v.y).c_str(),
                     toString(v.z).c_str(), toString(v.w).c_str());
}

using vec4 = Vec4<float>;
using vec4i = Vec4<int>;
using vec4d = Vec4<double>;
