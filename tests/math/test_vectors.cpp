// Vector and small-matrix values: what an unassigned value holds, the named
// constants and the text forms that end up in log lines.
#include <gtest/gtest.h>

#include <cmath>

#include "math/box2.h"
#include "math/box3.h"
#include "math/mat3.h"
#include "math/quat.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

TEST(Vectors, UnassignedFloatsAreNaNAndIntsZero)
{
    const vec2 f2;
    const vec3 f3;
    const vec4d d4;
    EXPECT_TRUE(std::isnan(f2.x) && std::isnan(f2.y));
    EXPECT_TRUE(std::isnan(f3.x) && std::isnan(f3.y) && std::isnan(f3.z));
    EXPECT_TRUE(std::isnan(d4.x) && std::isnan(d4.w));
    EXPECT_EQ(vec3i(), vec3i(0, 0, 0));
    EXPECT_EQ(vec2i(), vec2i(0, 0));
    const mat3 m;
    for (float e : m.m)
        EXPECT_TRUE(std::isnan(e));
    const box3 b;
    EXPECT_TRUE(std::isnan(b.min.x) && std::isnan(b.max.z));
    EXPECT_TRUE(std::isnan(quat().w));
}

TEST(Vectors, NormalizedScalesToUnitLengthAndZeroGivesNaN)
{
    const vec3 n = vec3(3.0f, 0.0f, -4.0f).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, -0.8f);
    EXPECT_FLOAT_EQ(vec2(5.0f, 12.0f).normalized().length(), 1.0f);
    const vec3 zero = vec3::ZERO.normalized();
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y) && std::isnan(zero.z));
}

TEST(Vectors, ConstantsAndArithmetic)
{
    EXPECT_EQ(vec3::UNIT_X.cross(vec3::UNIT_Y), vec3::UNIT_Z);
    EXPECT_EQ(vec3(2.0f), vec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(vec3(1, 2, 3) * vec3(2, 3, 4), vec3(2, 6, 12));
    EXPECT_EQ(2.0f * vec3::ONE - vec3::UNIT_Y, vec3(2, 1, 2));
    EXPECT_EQ(vec4(vec3(1, 2, 3), 4).xyz(), vec3(1, 2, 3));
    EXPECT_EQ(vec2i(vec2(2.9f, -2.9f)), vec2i(2, -2));
    EXPECT_FLOAT_EQ(vec3(1, 2, 2).squaredLength(), 9.0f);
    EXPECT_EQ(mat3::IDENTITY * vec3(1, 2, 3), vec3(1, 2, 3));
    EXPECT_EQ(quat::IDENTITY * quat(0.5f, 0.5f, 0.5f, 0.5f), quat(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(Vectors, TextForms)
{
    EXPECT_EQ(toString(vec2(1.5f, -2.0f)), "(1.5 -2)");
    EXPECT_EQ(toString(vec3(0.1f, 2.0f, -3.25f)), "( 0.1, 2, -3.25 )");
    EXPECT_EQ(toString(vec3i(1, 2, 3)), "( 1, 2, 3 )");
    EXPECT_EQ(toString(vec4(1, 0.5f, 0, 1)), "( 1 , 0.5 , 0 , 1 )");
    EXPECT_EQ(toString(quat::IDENTITY), "( 1 , 0 , 0 , 0 )");
    EXPECT_EQ(toString(mat3(1, 2, 3, 4, 5, 6, 7, 8, 9)), "((1, 2, 3)\n (4, 5, 6)\n (7, 8, 9))");
    EXPECT_EQ(toString(box2(0, 60, 1280, 780)), "( 0 , 60 ) - ( 1280 , 780 )");
    EXPECT_EQ(toString(box3(vec3(-1, -2, -3), vec3(1, 2, 3))), "( -1 , -2, -3 ) - ( 1 , 2, 3 )");
    EXPECT_EQ(toString(vec3()), "( nan, nan, nan )");
}
