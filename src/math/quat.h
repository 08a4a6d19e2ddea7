// Quaternion value, scalar part first (w, x, y, z). Kept small: the game
// itself turns things with vectors, not quaternions.
#pragma once

#include <string>

#include "math/common.h"
#include "math/vec3.h"
#include "math/vectorop.h"
#include "core/format.h"

template <class T>
struct Quat {
    T w = vectorop::unset<T>();
    T x = vectorop::unset<T>();
    T y = vectorop::unset<T>();
    T z = vectorop::unset<T>();

    constexpr Quat() = default;
    constexpr Quat(T w_, T x_, T y_, T z_) : w(w_), x(x_), y(y_), z(z_) {}

    static const Quat IDENTITY;

    // Hamilton product: (a * b) rotates by b first, then by a.
    constexpr Quat operator*(const Quat& b) const
    {
        return Quat(w * b.w - x * b.x - y * b.y - z * b.z, w * b.x + x * b.w + y * b.z - z * b.y,
                    w * b.y - x * b.z + y * b.w + z * b.x, w * b.z + x * b.y - y * b.x + z * b.w);
    }
    constexpr bool operator==(const Quat& b) const { return w == b.w && x == b.x && y == b.y && z == b.z; }
    constexpr bool operator!=(const Quat& b) const { return !(*this == b); }
};

template <class T>
const Quat<T> Quat<T>::IDENTITY(1, 0, 0, 0);

template <class T>
std::string toString(const Quat<T>& q)
{
    return strFormat("( %s , %s , %s , %s )", toString(q.w).c_str(), toString(q.x).c_str(),
                     toString(q.y).c_str(), toString(q.z).c_str());
}

using quat = Quat<float>;
using quatd = Quat<double>;
