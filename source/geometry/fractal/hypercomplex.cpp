// Julia sets on the hypercomplex numbers x + y i + z j + t k, where i^2 = j^2 = -1 and ij = ji = k. Their product
// commutes, and each is a pair of complex numbers in disguise, so any complex function carries over.
#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/fractal/julia_set.h"
#include "math/numeric.h"

namespace corvel {
namespace {

using Function = Vector4 (*)(const JuliaSet&, const Vector4&);

constexpr double least_approach = 1e-8;
constexpr double longest_step = 30.0;  // in smallest steps

// In the order of FractalFunctionType.
constexpr std::array complex_functions{Complex_Exp,  Complex_Ln,    Complex_Sin,  Complex_Asin, Complex_Cos,
                                       Complex_Acos, Complex_Tan,   Complex_Atan, Complex_Sinh, Complex_Asinh,
                                       Complex_Cosh, Complex_Acosh, Complex_Tanh, Complex_Atanh};
static_assert(complex_functions.size() == static_cast<std::size_t>(FractalFunctionType::Pwr));

Vector4 product(const Vector4& a, const Vector4& h) {
    return {a.x * h.x - a.y * h.y - a.z * h.z + a.t * h.t, a.x * h.y + a.y * h.x - a.z * h.t - a.t * h.z,
            a.x * h.z + a.z * h.x - a.y * h.t - a.t * h.y, a.x * h.t + a.t * h.x + a.y * h.z + a.z * h.y};
}

Vector4 identity(const JuliaSet&, const Vector4& h) {
    return h;
}

Vector4 square(const JuliaSet&, const Vector4& h) {
    return {h.x * h.x - h.y * h.y - h.z * h.z + h.t * h.t, 2.0 * (h.x * h.y - h.z * h.t), 2.0 * (h.x * h.z - h.y * h.t),
            2.0 * (h.x * h.t + h.y * h.z)};
}

// Not finite for a divisor of zero.
Vector4 Hypercomplex_Reciprocal(const JuliaSet&, const Vector4& h) {
    const double divisor = (Square(h.y + h.z) + Square(h.x - h.t)) * (Square(h.y - h.z) + Square(h.x + h.t));
    const double s = Dot(h, h);
    const double u = 2.0 * (h.x * h.t - h.y * h.z);
    return {(s * h.x - u * h.t) / divisor, (-s * h.y - u * h.z) / divisor, (-s * h.z - u * h.y) / divisor,
            (s * h.t - u * h.x) / divisor};
}

Vector4 reciprocal_derivative(const JuliaSet& set, const Vector4& h) {
    const Vector4 r = square(set, Hypercomplex_Reciprocal(set, h));
    return {-r.x, -r.y, -r.z, -r.t};
}

Complex complex_function(const JuliaSet& set, Complex z) {
    if (set.function_type == FractalFunctionType::Pwr) return Complex_Pwr(z, set.exponent);
    return complex_functions[static_cast<std::size_t>(set.function_type)](z);
}

Vector4 general_function(const JuliaSet& set, const Vector4& h) {
    const Complex a = complex_function(set, {h.x - h.t, h.y + h.z});
    const Complex b = complex_function(set, {h.x + h.t, h.y - h.z});
    return {(b.re + a.re) / 2.0, (b.im + a.im) / 2.0, (a.im - b.im) / 2.0, (b.re - a.re) / 2.0};
}

// The chain rule with `factor` in the role of the derivative, up to a positive scale.
template <Function factor>
Vector3 normal(const JuliaSet& set, Orbit orbit) {
    Vector4 p = orbit.front();
    for (std::size_t k = 1; k + 1 < orbit.size(); ++k) p = product(factor(set, orbit[k]), p);
    const Vector4& z = orbit.back();
    return {Dot(z, p), z.t * p.z + z.y * p.x - z.x * p.y - z.z * p.t, z.z * p.x + z.t * p.y - z.x * p.z - z.y * p.t};
}

// One Newton step on the last iterate's norm, taken only when the ray approaches the set and the step is moderate.
double newton_step(const JuliaSet& set, Orbit orbit, double slope) {
    if (!(slope < -least_approach)) return set.step;
    const double step = Dot(orbit.back(), orbit.back()) / (-2.0 * slope);
    return step > set.step && step < longest_step * set.step ? step : set.step;
}

template <Function factor>
double safe_step(const JuliaSet& set, Orbit orbit, const Vector3& direction) {
    return newton_step(set, orbit, Dot(direction, normal<factor>(set, orbit)));
}

// Each squaring contributes a factor of 2 to the slope.
double square_safe_step(const JuliaSet& set, Orbit orbit, const Vector3& direction) {
    const int squarings = std::max(static_cast<int>(orbit.size() - 1), 1);
    return newton_step(set, orbit, std::ldexp(Dot(direction, normal<identity>(set, orbit)), squarings));
}

template <Function function, Function factor>
constexpr JuliaRoutines routines{Escaping_Orbit<function>, safe_step<factor>, normal<factor>};

constexpr JuliaRoutines square_routines{Escaping_Orbit<square>, square_safe_step, normal<identity>};

}  // namespace

const JuliaRoutines& Hypercomplex_Routines(FractalFunctionType type) {
    switch (type) {
        case FractalFunctionType::Sqr: return square_routines;
        case FractalFunctionType::Cube:  // has always iterated the square, and scenes rely on its shape
            return routines<square, identity>;
        case FractalFunctionType::Reciprocal: return routines<Hypercomplex_Reciprocal, reciprocal_derivative>;
        default: return routines<general_function, general_function>;
    }
}

}  // namespace corvel
