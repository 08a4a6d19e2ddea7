#include "render/displaycurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Samples of the fit, evenly spaced in the fourth root of x.
constexpr int FIT_SAMPLES = 1024;
// Points at which the fit is checked, evenly spaced in x and in its root.
constexpr int CHECK_SAMPLES = 4096;

using Matrix = std::array<std::array<double, DisplayCurve::TERMS + 1>, DisplayCurve::TERMS>;

// Solves the normal equations in place (Gaussian elimination with partial
// pivoting); the last column holds the right-hand side, then the solution.
void solve(Matrix& m)
{
    constexpr int n = DisplayCurve::TERMS;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::abs(m[row][col]) > std::abs(m[pivot][col]))
                pivot = row;
        std::swap(m[col], m[pivot]);
        for (int row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const double factor = m[row][col] / m[col][col];
            for (int k = col; k <= n; ++k)
                m[row][k] -= factor * m[col][k];
        }
    }
    for (int row = 0; row < n; ++row)
        m[row][n] /= m[row][row];
}

} // namespace

DisplayCurve::DisplayCurve(float exponent) : exponent_(exponent), squared_(exponent > 1.0f)
{
    // Least squares over q = x^(1/4): the curve is q^(4 exponent), the
    // terms q, q^2 ... q^6 (none constant: the curve starts at 0).
    const double fitted = squared_ ? 0.5 * static_cast<double>(exponent) : static_cast<double>(exponent);
    const double power = 4.0 * fitted;
    Matrix normal{};
    for (int i = 0; i <= FIT_SAMPLES; ++i) {
        const double q = static_cast<double>(i) / FIT_SAMPLES;
        std::array<double, TERMS> terms{};
        double qk = q;
        for (int k = 0; k < TERMS; ++k, qk *= q)
            terms[static_cast<size_t>(k)] = qk;
        const double target = std::pow(q, power);
        for (int a = 0; a < TERMS; ++a) {
            for (int b = 0; b < TERMS; ++b)
                normal[a][b] += terms[static_cast<size_t>(a)] * terms[static_cast<size_t>(b)];
            normal[a][TERMS] += terms[static_cast<size_t>(a)] * target;
        }
    }
    solve(normal);
    for (int k = 0; k < TERMS; ++k)
        coefficients_[static_cast<size_t>(k)] = static_cast<float>(normal[k][TERMS]);

    double worst = 0.0;
    for (int i = 0; i <= CHECK_SAMPLES; ++i) {
        const double t = static_cast<double>(i) / CHECK_SAMPLES;
        for (const double x : {t, t * t * t * t}) {
            const double exact = std::pow(x, static_cast<double>(exponent));
            worst = std::max(worst, std::abs(static_cast<double>((*this)(static_cast<float>(x))) - exact));
        }
    }
    maxErrorSteps_ = worst * 255.0;
}

float DisplayCurve::operator()(float x) const
{
    const float q = std::sqrt(std::sqrt(std::clamp(x, 0.0f, 1.0f)));
    float sum = coefficients_[TERMS - 1];
    for (int k = TERMS - 2; k >= 0; --k)
        sum = coefficients_[static_cast<size_t>(k)] + q * sum;
    const float value = q * sum;
    return squared_ ? value * value : value;
}
