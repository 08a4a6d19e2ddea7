// Three-component vector value: positions, directions, normals, colours.
// A default-constructed float vector holds NaN, an int vector 0.
#pragma once

#include <cmath>
#include <string>

#include "math/common.h"
#include "math/vectorop.h"
#include "core/format.h"

template <class T>
struct Vec3 {
    // NaN spreads through arithmetic, so one component left unassigned still shows in any sum, dot
    // product or length computed from it.
    T x = vectorop::unset<T>();
    T y = vectorop::unset<T>();
    T z = vectorop::unset<T>();

    constexpr Vec3() = default;
    constexpr Vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(T s) : x(s), y(s), z(s) {}
    // Explicit because narrowing can lose data: a double vector is rounded to float, and a
    // conversion to int drops the fraction.
    template <class U>
    constexpr explicit Vec3(const Vec3<U>& v)
        : x(static_cast<T>(v.x)), y(static_cast<T>(v.y)), z(static_cast<T>(v.z))
    {
    }

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;

    constexpr Vec3 operator+(Vec3 v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    constexpr Vec3 operator-(Vec3 v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    constexpr Vec3 operator-() const { return Vec3(-x, -y, -z); }
    // Component-wise product.
    constexpr Vec3 operator*(Vec3 v) const { return Vec3(x * v.x, y * v.y, z * v.z); }
    constexpr Vec3 operator*(T s) const { return Vec3(x * s, y * s, z * s); }
    // Divides without a zero check. Floating-point elements then give infinity or NaN, while for
    // int elements a zero divisor is undefined behaviour.
    constexpr Vec3 operator/(T s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(Vec3 v) { return *this = *this + v; }
    Vec3& operator-=(Vec3 v) { return *this = *this - v; }
    Vec3& operator*=(T s) { return *this = *this * s; }
    // Compares exactly. A vector holding NaN differs from everything, itself included, so this
    // cannot be used to look for unassigned vectors.
    constexpr bool operator==(Vec3 v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(Vec3 v) const { return !(*this == v); }

    // Computed in T, so for int vectors the products and their sum must fit in an int.
    constexpr T dot(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed: UNIT_X cross UNIT_Y is UNIT_Z. Swapping the operands flips the sign, and
    // parallel vectors give zero.
    constexpr Vec3 cross(Vec3 v) const
    {
        return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // Enough for comparing distances without a square root, as sphere::intersect does with the
    // squared radius.
    constexpr T squaredLength() const { return dot(*this); }
    T length() const { return static_cast<T>(std::sqrt(squaredLength())); }
    // Multiplies by 1/length without a zero check: a zero vector gives NaN.
    Vec3 normalized() const { return *this * (T(1) / length()); }
};

template <class T>
const Vec3<T> Vec3<T>::ZERO(T(0), T(0), T(0));
template <class T>
const Vec3<T> Vec3<T>::ONE(T(1), T(1), T(1));
template <class T>
const Vec3<T> Vec3<T>::UNIT_X(T(1), T(0), T(0));
template <class T>
const Vec3<T> Vec3<T>::UNIT_Y(T(0), T(1), T(0));
template <class T>
const Vec3<T> Vec3<T>::UNIT_Z(T(0), T(0), T(1));

// The scalar's type must match the element type exactly, since T is deduced from both arguments;
// the member v * s converts the scalar instead.
template <class T>
constexpr Vec3<T> operator*(T s, Vec3<T> v)
{
    return v * s;
}

template <class T>
constexpr T dot(Vec3<T> a, Vec3<T> b)
{
    return a.dot(b);
}

// The order of the arguments matters, as in the member: cross(b, a) is the negative of cross(a,
// b).
template <class T>
constexpr Vec3<T> cross(Vec3<T> a, Vec3<T> b)
{
    return a.cross(b);
}

template <class T>
std::string toString(const Vec3<T>& v)
{
    return strFormat("( %s, %s, %s )", toString(v.x).c_str(), toString(v.y).c_str(),
                     toString(v.z).c_str());
}

using vec3 = Vec3<float>;
using vec3i = Vec3<int>;
using vec3d = Vec3<double>;
