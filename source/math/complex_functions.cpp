/*
 * Builds complex functions from real ones, with a few private operators for the arithmetic. The
 * inverse functions and powers mostly come down to Complex_Ln, whose imaginary part lies between
 * -pi and pi, and a square root. Arguments on an axis take a real formula where one applies.
 */
#include "math/complex_functions.h"

#include <cmath>

namespace corvel {
namespace {

// Below this, exp() gives values too small to work with.
constexpr double least_logarithm = -690.0;

Complex operator+(Complex a, Complex b) {
    return {a.re + b.re, a.im + b.im};
}
Complex operator-(Complex a, Complex b) {
    return {a.re - b.re, a.im - b.im};
}
Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Complex operator/(Complex a, double divisor) {
    return {a.re / divisor, a.im / divisor};
}

constexpr Complex one{1.0, 0.0};

// The squared modulus, which is why callers take one more root than the name suggests.
double norm(Complex z) {
    return z.re * z.re + z.im * z.im;
}
double argument(Complex z) {
    return std::atan2(z.im, z.re);
}
bool is_zero(Complex z) {
    return z.re == 0.0 && z.im == 0.0;
}
Complex times_i(Complex z) {
    return {-z.im, z.re};
}
Complex times_minus_i(Complex z) {
    return {z.im, -z.re};
}
Complex polar(double modulus, double angle) {
    return {modulus * std::cos(angle), modulus * std::sin(angle)};
}
Complex operator/(Complex a, Complex b) {
    // Multiplying by the conjugate makes the divisor real.
    return a * Complex{b.re, -b.im} / norm(b);
}

Complex square_root(Complex z) {
    // Halving the angle keeps the result's real part from being negative: -4 has norm 16 and angle
    // pi, so the root has modulus 2 and angle pi/2.
    return is_zero(z) ? Complex{} : polar(std::sqrt(std::sqrt(norm(z))), argument(z) / 2.0);
}

}  // namespace

Complex Complex_Exp(Complex z) {
    return polar(std::exp(z.re), z.im);
}
Complex Complex_Ln(Complex z) {
    return {std::log(std::sqrt(norm(z))), argument(z)};
}

Complex Complex_Sin(Complex z) {
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}
Complex Complex_Cos(Complex z) {
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}
Complex Complex_Sinh(Complex z) {
    return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)};
}
Complex Complex_Cosh(Complex z) {
    return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)};
}

Complex Complex_Tan(Complex z) {
    // The double-angle form needs a real divisor only, unlike sine over cosine.
    return Complex{std::sin(2.0 * z.re), std::sinh(2.0 * z.im)} / (std::cos(2.0 * z.re) + std::cosh(2.0 * z.im));
}

Complex Complex_Tanh(Complex z) {
    return Complex{std::sinh(2.0 * z.re), std::sin(2.0 * z.im)} / (std::cosh(2.0 * z.re) + std::cos(2.0 * z.im));
}

Complex Complex_Asin(Complex z) {
    return times_minus_i(Complex_Ln(times_i(z) + square_root(one - z * z)));
}
Complex Complex_Acos(Complex z) {
    // For 0.5, Complex_Acosh gives i * pi/3, and the turn by -i makes it pi/3.
    return times_minus_i(Complex_Acosh(z));
}
Complex Complex_Asinh(Complex z) {
    return Complex_Ln(z + square_root(z * z + one));
}
Complex Complex_Acosh(Complex z) {
    return Complex_Ln(z + square_root(z * z - one));
}

Complex Complex_Atan(Complex z) {
    if (z.im == 0.0) return {std::atan(z.re), 0.0};
    // Uses atan(iy) = i * atanh(y), so the argument passed on is real.
    if (z.re == 0.0) return times_i(Complex_Atanh({z.im, 0.0}));
    return times_i(Complex_Ln((one - times_i(z)) / (one + times_i(z)))) / 2.0;
}

Complex Complex_Atanh(Complex z) {
    if (z.re == 0.0) return {0.0, std::atan(z.im)};
    // Outside -1 to 1 the ratio is negative and has no real logarithm, so those values go to the
    // complex formula below.
    if (z.im == 0.0 && std::abs(z.re) < 1.0) return {std::log((1.0 + z.re) / (1.0 - z.re)) / 2.0, 0.0};
    return Complex_Ln((one + z) / (one - z)) / 2.0;
}

Complex Complex_Pwr(Complex z, Complex exponent) {
    // Zero to any power is zero here, which keeps the infinite logarithm of zero out of the
    // product.
    if (is_zero(z)) return {};
    const Complex logarithm = exponent * Complex_Ln(z);
    // The real part is the logarithm of the result's modulus, so results below about 1e-300 become
    // exactly zero.
    return logarithm.re < least_logarithm ? Complex{} : Complex_Exp(logarithm);
}

}  // namespace corvel
