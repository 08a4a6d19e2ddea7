// 4x4 matrix value for placements, views and projections.
//
// Conventions of the whole math library: matrices are stored row-major
// (element (r, c) at index 4r + c) and act on column vectors, p' = M p, so a
// translation sits in indices 3, 7 and 11 and A * B applies B first. OpenGL
// wants the transpose (GLState does that). Angles are radians except the
// field of view of perspective(), which is in degrees.
#pragma once

#include <cmath>
#include <string>

#include "math/common.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "math/vectorop.h"
#include "core/format.h"

template <class T>
struct Mat4 {
    // A default-constructed matrix holds NaN in every element.
    T m[16] = {vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(),
               vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(),
               vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(),
               vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>(), vectorop::unset<T>()};

    constexpr Mat4() = default;
    // Elements given row by row.
    constexpr Mat4(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13, T m20, T m21, T m22, T m23, T m30,
                   T m31, T m32, T m33)
        : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
    {
    }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;

    constexpr T& at(int row, int column) { return m[4 * row + column]; }
    constexpr T at(int row, int column) const { return m[4 * row + column]; }

    static constexpr Mat4 translation(T x, T y, T z)
    {
        return Mat4(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1);
    }
    static constexpr Mat4 translation(Vec3<T> v) { return translation(v.x, v.y, v.z); }
    static constexpr Mat4 scale(T x, T y, T z) { return Mat4(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1); }
    static constexpr Mat4 scale(T s) { return scale(s, s, s); }

    // The usual GL projection; fovyDegrees is the full vertical angle.
    static Mat4 perspective(T fovyDegrees, T aspect, T zNear, T zFar)
    {
        const T f = static_cast<T>(1.0 / std::tan(static_cast<double>(fovyDegrees) * scalar::PI / 360.0));
        Mat4 r = ZERO;
        r.m[0] = f / aspect;
        r.m[5] = f;
        r.m[10] = (zFar + zNear) / (zNear - zFar);
        r.m[11] = T(2) * zFar * zNear / (zNear - zFar);
        r.m[14] = T(-1);
        return r;
    }

    // A view matrix whose first row is up x forward, the mirror of the common
    // forward x up: the x axis comes out flipped. The sphere meshes wind their
    // outer faces for this mirror, and the worms' turn keys rely on it, so it
    // must not be "fixed" into the common form.
    static Mat4 lookAt(Vec3<T> eye, Vec3<T> target, Vec3<T> up)
    {
        const Vec3<T> f = (target - eye).normalized();
        const Vec3<T> u = up.normalized();
        const Vec3<T> s = f.cross(u);
        const Vec3<T> v = s.cross(f);
        const Mat4 rotation(-s.x, -s.y, -s.z, 0, v.x, v.y, v.z, 0, -f.x, -f.y, -f.z, 0, 0, 0, 0, 1);
        return rotation * translation(-eye.x, -eye.y, -eye.z);
    }

    constexpr Mat4 operator*(const Mat4& b) const
    {
        Mat4 r = ZERO;
        vectorop::multiplySquare<4>(m, b.m, r.m);
        return r;
    }

    constexpr Vec4<T> operator*(Vec4<T> v) const
    {
        return Vec4<T>(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
                       m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
                       m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
                       m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w);
    }

    constexpr bool operator==(const Mat4& b) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != b.m[i])
                return false;
        return true;
    }
    constexpr bool operator!=(const Mat4& b) const { return !(*this == b); }

    constexpr Mat4 transposed() const
    {
        return Mat4(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14], m[3], m[7],
                    m[11], m[15]);
    }

    // The point (p, 1) carried through the matrix and divided by its w.
    constexpr Vec3<T> transformPoint(Vec3<T> p) const
    {
        const Vec4<T> r = *this * Vec4<T>(p, T(1));
        return Vec3<T>(r.x / r.w, r.y / r.w, r.z / r.w);
    }

    // The direction (d, 0) carried through the matrix: no translation.
    constexpr Vec3<T> transformVector(Vec3<T> d) const { return (*this * Vec4<T>(d, T(0))).xyz(); }

    // The adjugate times 1/determinant. No check for a zero determinant: a
    // singular matrix yields infinities or NaNs, which the ray tests turn
    // into misses.
    Mat4 inverse() const;
};

template <class T>
const Mat4<T> Mat4<T>::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
template <class T>
const Mat4<T> Mat4<T>::IDENTITY(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

template <class T>
Mat4<T> Mat4<T>::inverse() const
{
    // Cofactors by 2x2 sub-determinants of the top two and bottom two rows
    // (Laplace expansion). The inverse of the transpose is the transpose of
    // the inverse, so this works on the row-major layout as it stands.
    const T* a = m;
    const T s0 = a[0] * a[5] - a[4] * a[1];
    const T s1 = a[0] * a[6] - a[4] * a[2];
    const T s2 = a[0] * a[7] - a[4] * a[3];
    const T s3 = a[1] * a[6] - a[5] * a[2];
    const T s4 = a[1] * a[7] - a[5] * a[3];
    const T s5 = a[2] * a[7] - a[6] * a[3];
    const T c5 = a[10] * a[15] - a[14] * a[11];
    const T c4 = a[9] * a[15] - a[13] * a[11];
    const T c3 = a[9] * a[14] - a[13] * a[10];
    const T c2 = a[8] * a[15] - a[12] * a[11];
    const T c1 = a[8] * a[14] - a[12] * a[10];
    const T c0 = a[8] * a[13] - a[12] * a[9];

    const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    const double scale = 1.0 / static_cast<double>(det);

    const T adj[16] = {
        a[5] * c5 - a[6] * c4 + a[7] * c3,   -a[1] * c5 + a[2] * c4 - a[3] * c3,
        a[13] * s5 - a[14] * s4 + a[15] * s3, -a[9] * s5 + a[10] * s4 - a[11] * s3,
        -a[4] * c5 + a[6] * c2 - a[7] * c1,  a[0] * c5 - a[2] * c2 + a[3] * c1,
        -a[12] * s5 + a[14] * s2 - a[15] * s1, a[8] * s5 - a[10] * s2 + a[11] * s1,
        a[4] * c4 - a[5] * c2 + a[7] * c0,   -a[0] * c4 + a[1] * c2 - a[3] * c0,
        a[12] * s4 - a[13] * s2 + a[15] * s0, -a[8] * s4 + a[9] * s2 - a[11] * s0,
        -a[4] * c3 + a[5] * c1 - a[6] * c0,  a[0] * c3 - a[1] * c1 + a[2] * c0,
        -a[12] * s3 + a[13] * s1 - a[14] * s0, a[8] * s3 - a[9] * s1 + a[10] * s0,
    };
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<T>(static_cast<double>(adj[i]) * scale);
    return r;
}

template <class T>
std::string toString(const Mat4<T>& a)
{
    std::string text = "(";
    for (int row = 0; row < 4; ++row) {
        text += strFormat("%s(%s, %s, %s, %s)", row == 0 ? "" : "\n ", toString(a.at(row, 0)).c_str(),
                          toString(a.at(row, 1)).c_str(), toString(a.at(row, 2)).c_str(),
                          toString(a.at(row, 3)).c_str());
    }
    return text + ")";
}

using mat4 = Mat4<float>;
using mat4d = Mat4<double>;
