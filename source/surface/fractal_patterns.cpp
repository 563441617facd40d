/*
 * Treats the x and y of a point as a complex number, iterates a formula on it and turns the
 * outcome into a number. Fractal_Pattern_Value picks the formula, the start and the constant;
 * follow_orbit then steps until the orbit escapes or the iterations run out, and hands over to the
 * exterior or the interior colouring. One interior rule needs the orbit's closest approach to the
 * origin, which follow_orbit tracks as it goes. Distances are compared as squares, which saves a
 * root in each step.
 */
#include "surface/fractal_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "math/numeric.h"

namespace corvel {
namespace {

// Not std::complex, whose products go through a library call that rescues infinities.
struct Complex {
    double re = 0.0;
    double im = 0.0;

    double norm() const { return re * re + im * im; }

    friend Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
    friend Complex operator+(Complex a, double k) { return {a.re + k, a.im}; }
    friend Complex operator-(Complex a, double k) { return {a.re - k, a.im}; }
    friend Complex operator*(double k, Complex a) { return {k * a.re, k * a.im}; }
    friend Complex operator*(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
    friend Complex operator/(Complex a, Complex b) {
        return {(a.re * b.re + a.im * b.im) / b.norm(), (a.im * b.re - a.re * b.im) / b.norm()};
    }
};

constexpr int binomial_rows = FractalValues::max_exponent + 1;

// Entry [n][k] is C(n, k) with the sign that i^k gives it.
constexpr auto build_binomial_table() {
    std::array<std::array<std::int32_t, binomial_rows>, binomial_rows> table{};
    for (int n = 0; n < binomial_rows; ++n) {
        table[n][0] = 1;
        // For k = n the entry above is still 0 from the initialisation, so each row ends in 1.
        for (int k = 1; k <= n; ++k) table[n][k] = table[n - 1][k - 1] + table[n - 1][k];
    }
    for (auto& row : table) {
        // The powers of i run 1, i, -1, -i, so the entries for k = 2 and 3 turn negative: row 3
        // becomes 1, 3, -3, -1.
        for (int k = 0; k < binomial_rows; ++k) row[k] *= k % 4 < 2 ? 1 : -1;
    }
    return table;
}

constexpr auto signed_binomials = build_binomial_table();

Complex squared(Complex z) {
    return z * z;
}

Complex cubed(Complex z) {
    const double re2 = z.re * z.re, im2 = z.im * z.im;
    return {re2 * z.re - 3.0 * z.re * im2, 3.0 * re2 * z.im - im2 * z.im};
}

Complex fourth_power(Complex z) {
    const double re2 = z.re * z.re, im2 = z.im * z.im;
    return {re2 * re2 - 6.0 * re2 * im2 + im2 * im2, 4.0 * (re2 * z.re * z.im - z.re * im2 * z.im)};
}

// Expands (re + i im)^n by the binomial theorem; even k add to the real part and odd k to the
// imaginary one. For 1 + 2i squared the terms are 1, 4 and -4, which gives -3 + 4i. The exponent
// must lie in 0..max_exponent, as the table has no other rows.
Complex power(Complex z, int n) {
    Complex sum;
    for (int k = 0; k <= n; ++k) {
        (k % 2 == 0 ? sum.re : sum.im) += signed_binomials[n][k] * std::pow(z.re, n - k) * std::pow(z.im, k);
    }
    return sum;
}

// The rules that read the same inside and outside the set.
double common_colour(const FractalColouring& colouring, Complex z) {
    switch (colouring.rule) {
        case 0: return colouring.factor;
        case 2: return z.re * colouring.factor;
        case 3: return z.im * colouring.factor;
        case 4: return z.re * z.re * colouring.factor;
        case 5: return z.im * z.im * colouring.factor;
        default: return 0.0;
    }
}

double fractal_exterior_colour(const FractalValues& fractal, int iteration, Complex z) {
    switch (fractal.exterior.rule) {
        // Steps count from 0, so an escape at the sixth of 20 gives 5 / 20 = 0.25, and the value
        // stays below 1.
        case 1: return static_cast<double>(iteration) / fractal.iterations;
        case 6: return fractal.exterior.factor * std::sqrt(z.norm());
        default: return common_colour(fractal.exterior, z);
    }
}

double fractal_interior_colour(const FractalValues& fractal, Complex z, double least_norm) {
    switch (fractal.interior.rule) {
        case 1: return std::sqrt(least_norm) * fractal.interior.factor;
        case 6: return z.im * z.im * fractal.interior.factor + z.re * z.re;
        default: return common_colour(fractal.interior, z);
    }
}

template <typename Step, typename Escaped>
double follow_orbit(const FractalValues& fractal, Complex z, double least_norm, Step step, Escaped escaped) {
    for (int i = 0; i < fractal.iterations; ++i) {
        // The step comes before the test, so the start itself is not tested for escape; with 0
        // iterations it is coloured as interior.
        z = step(z);
        least_norm = std::min(least_norm, z.norm());
        if (escaped(z)) return fractal_exterior_colour(fractal, i, z);
    }
    return fractal_interior_colour(fractal, z, least_norm);
}

template <typename Raise>
double polynomial_orbit(const FractalValues& fractal, Complex start, Complex c, Raise raise) {
    // A norm is a squared distance, so the limit of 4 lets an orbit go as far as 2 from the
    // origin.
    return follow_orbit(
        fractal, start, start.norm(), [&](Complex z) { return raise(z) + c; },
        [](Complex z) { return z.norm() > 4.0; });
}

constexpr double magnet_escape_norm = 10000.0;

// An orbit that settles on the fixed point 1 counts as escaped too.
bool has_left_magnet(Complex z) {
    // The second limit is a square too: the orbit has come within 0.01 of 1.
    return z.norm() > magnet_escape_norm || (z - 1.0).norm() < 0.0001;
}

double magnet1_orbit(const FractalValues& fractal, Complex start, double least_norm, Complex c) {
    // At z = 1 the fraction is c / c, so for any c but 0 the orbit stays at 1 once there.
    const auto step = [&](Complex z) { return squared((z * z + c - 1.0) / (2.0 * z + c - 2.0)); };
    return follow_orbit(fractal, start, least_norm, step, has_left_magnet);
}

double magnet2_orbit(const FractalValues& fractal, Complex start, double least_norm, Complex c) {
    const Complex c1 = c - 1.0, c2 = c - 2.0;
    const auto step = [&](Complex z) {
        // Here z = 1 makes both the numerator and the denominator 1 + 3 c1 + c1 c2, so 1 is again
        // a fixed point.
        return squared((cubed(z) + 3.0 * c1 * z + c1 * c2) / (3.0 * z * z + 3.0 * c2 * z + c1 * c2 + 1.0));
    };
    return follow_orbit(fractal, start, least_norm, step, has_left_magnet);
}

}  // namespace

double Fractal_Pattern_Value(const Vector3& point, const TPattern& pattern) {
    using enum Pattern_Type;
    const auto& fractal = std::get<FractalValues>(pattern.values);
    const Complex here{point.x, point.y};
    const Complex parameter{fractal.julia_parameter.u, fractal.julia_parameter.v};
    const Complex c = Is_Julia(pattern.type) ? parameter : here;

    switch (pattern.type) {
        // The orbit starts at 0, whose own norm would hold the minimum at 0 for good; starting
        // from the escape limit lets the first step set it.
        case Magnet1Mandel: return magnet1_orbit(fractal, {}, magnet_escape_norm, here);
        case Magnet2Mandel: return magnet2_orbit(fractal, {}, magnet_escape_norm, here);
        case Magnet1Julia: return magnet1_orbit(fractal, here, here.norm(), parameter);
        case Magnet2Julia: return magnet2_orbit(fractal, here, here.norm(), parameter);
        case Julia:
        // A Mandel orbit may start at the point instead of at 0, because the first step from 0
        // would only lead to c, which is that same point.
        case Mandel: return polynomial_orbit(fractal, here, c, [](Complex z) { return squared(z); });
        case Julia3:
        case Mandel3: return polynomial_orbit(fractal, here, c, [](Complex z) { return cubed(z); });
        case Julia4:
        case Mandel4: return polynomial_orbit(fractal, here, c, [](Complex z) { return fourth_power(z); });
        default: return polynomial_orbit(fractal, here, c, [&](Complex z) { return power(z, fractal.exponent); });
    }
}

}  // namespace corvel
