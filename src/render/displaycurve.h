// The display curve of the final pass, x^exponent for x in [0, 1], as a
// polynomial in the fourth root of x: two square roots and six multiply-adds
// a channel instead of pow, which a software renderer works out as a
// logarithm and an exponential to full float precision, a fifth of the
// final pass's time. The window keeps 8 bits a channel, so a polynomial
// within a fraction of one step of the curve draws the same picture; where
// no such polynomial is found (exponents far above 1, which only the
// display-encoded frame with the lowest gamma choices asks for), the final
// pass keeps pow.
#pragma once

#include <array>

class DisplayCurve {
public:
    static constexpr int TERMS = 6;

    // The least-squares fit of x^exponent (or of its square root, when the
    // exponent exceeds 1), sampled evenly in the fourth root of x so that
    // the steep start of the curve counts. exponent > 0.
    explicit DisplayCurve(float exponent);

    float exponent() const { return exponent_; }
    // c[k] multiplies the (k + 1)th power of the fourth root of x.
    const std::array<float, TERMS>& coefficients() const { return coefficients_; }
    // Whether the polynomial's value is squared.
    bool squared() const { return squared_; }
    // The largest distance from x^exponent over [0, 1], in 8-bit steps.
    double maxErrorSteps() const { return maxErrorSteps_; }

    // The polynomial at x, evaluated as the shader does (in float).
    float operator()(float x) const;

private:
    float exponent_ = 1.0f;
    bool squared_ = false;
    std::array<float, TERMS> coefficients_{};
    double maxErrorSteps_ = 0.0;
};
