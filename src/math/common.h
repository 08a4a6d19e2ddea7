// Scalar helpers for animation curves and decay factors, and the text form of
// scalars used by every math type's toString.
//
// They live in namespace scalar so that they never collide with the C
// library's pow and sqrt.
#pragma once

#include <string>

namespace scalar {

constexpr double PI = 3.14159265358979323846;
constexpr float PI_F = 3.14159265358979323846f;

float sqrt(float x);

// base^exponent as 2^(exponent * log2(base)); defined for positive bases only.
float pow(float base, float exponent);
double pow(double base, double exponent);

// 0 at or below edge0, 1 at or above edge1, a straight ramp between.
double linearstep(double edge0, double edge1, double x);
// As linearstep, eased with t^2 (3 - 2t).
double smoothstep(double edge0, double edge1, double x);
// 1 strictly between the edges, 0 elsewhere (the edges included).
double boxstep(double edge0, double edge1, double x);
// A cheap cubic stand-in for e^x, clamped to 0 below the cubic's root, where
// it would go negative.
double expApprox(double x);

} // namespace scalar

// Shortest "%g"-style text that reads back as the same value.
std::string toString(float value);
std::string toString(double value);
std::string toString(int value);
