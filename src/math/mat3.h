// 3x3 matrix value (rotations, normal transforms). Row-major, acting on
// column vectors, like Mat4. A default-constructed matrix holds NaN.
#pragma once

#include <string>

#include "math/common.h"
#include "math/vec3.h"
#include "math/vectorop.h"
#include "core/format.h"

// Products and transposes return new values, so an expression such as a = a * b never reads
// elements it has already overwritten.
template <class T>
struct Mat3 {
    T m[9] = {vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(),
              vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(),
              vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>()};

    constexpr Mat3() = default;
    // Elements given row by row.
    constexpr Mat3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
        : m{m00, m01, m02, m10, m11, m12, m20, m21, m22}
    {
    }

    static const Mat3 ZERO;
    static const Mat3 IDENTITY;

    // Neither index is checked; both must be 0 to 2. Row 1, column 2 is m[5].
    constexpr T& at(int row, int column) { return m[3 * row + column]; }
    constexpr T at(int row, int column) const { return m[3 * row + column]; }

    constexpr Mat3 operator*(const Mat3& b) const
    {
        // A default matrix would hold NaN, so the result buffer starts from ZERO.
        Mat3 r = ZERO;
        vectorop::multiplySquare<3>(m, b.m, r.m);
        return r;
    }

    // Each result component is one row dotted with v, so (0, 0, 1) picks out the third column:
    // m[2], m[5], m[8].
    constexpr Vec3<T> operator*(Vec3<T> v) const
    {
        return Vec3<T>(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                       m[6] * v.x + m[7] * v.y + m[8] * v.z);
    }

    // For a pure rotation this is also the inverse, at no cost in divisions.
    constexpr Mat3 transposed() const { return Mat3(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]); }
};

// Defined after the struct because a static member of type Mat3 needs the complete type; being
// templates, these definitions may sit in a header included many times.
template <class T>
const Mat3<T> Mat3<T>::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0);
template <class T>
const Mat3<T> Mat3<T>::IDENTITY(1, 0, 0, 0, 1, 0, 0, 0, 1);

template <class T>
std::string toString(const Mat3<T>& a)
{
    // The strings must outlive the strFormat call, which receives only pointers into them.
    std::string s[9];
    for (int i = 0; i < 9; ++i)
        s[i] = toString(a.m[i]);
    return strFormat("((%s, %s, %s)\n (%s, %s, %s)\n (%s, %s, %s))", s[0].c_str(), s[1].c_str(), s[2].c_str(),
                     s[3].c_str(), s[4].c_str(), s[5].c_str(), s[6].c_str(), s[7].c_str(), s[8].c_str());
}

using mat3 = Mat3<float>;
using mat3d = Mat3<double>;
