// Julia sets on the quaternions x + y i + z j + t k, where i^2 = j^2 = k^2 = ijk = -1.
#include <array>
#include <cmath>

#include "base/messages.h"
#include "geometry/fractal/julia_set.h"

namespace corvel {
namespace {

// The order of the factors matters: i times j gives k, but j times i gives -k.
Vector4 product(const Vector4& q, const Vector4& p) {
    return {q.x * p.x - q.y * p.y - q.z * p.z - q.t * p.t, q.y * p.x + q.x * p.y + q.z * p.t - q.t * p.z,
            q.z * p.x + q.x * p.z + q.t * p.y - q.y * p.t, q.t * p.x + q.x * p.t + q.y * p.z - q.z * p.y};
}

double imaginary_norm(const Vector4& q) {
    return q.y * q.y + q.z * q.z + q.t * q.t;
}

Vector4 square(const JuliaSet&, const Vector4& q) {
    const double twice_x = 2.0 * q.x;
    return {q.x * q.x - imaginary_norm(q), twice_x * q.y, twice_x * q.z, twice_x * q.t};
}

// Splits q into its real part x and imaginary part v, where v^2 = -b, and expands (x + v)^3. For 1
// + i both a and b are 1, which gives -2 + 2i.
Vector4 cube(const JuliaSet&, const Vector4& q) {
    const double a = q.x * q.x;
    const double b = imaginary_norm(q);
    const double factor = 3.0 * a - b;
    return {(a - 3.0 * b) * q.x, factor * q.y, factor * q.z, factor * q.t};
}

// The derivatives at q in the direction j; the square's lacks its constant factor 2.
Vector4 square_derivative(const Vector4& q, const Vector4& j) {
    // The full derivative is q j + j q, whose cross terms cancel; this is half of it. The missing
    // factor only changes the length of the gradient, which need not be normalised.
    return {q.x * j.x - q.y * j.y - q.z * j.z - q.t * j.t, q.y * j.x + q.x * j.y, q.z * j.x + q.x * j.z,
            q.t * j.x + q.x * j.t};
}

Vector4 cube_derivative(const Vector4& q, const Vector4& j) {
    const double a = q.x * q.x;
    const double b = imaginary_norm(q);
    const double factor = 3.0 * a - b;
    // The product rule on the formula in cube: s is the change of b, and u is the change of
    // factor.
    const double s = 2.0 * (q.y * j.y + q.z * j.z + q.t * j.t);
    const double u = 6.0 * q.x * j.x - s;
    return {3.0 * ((a - b) * j.x - s * q.x), factor * j.y + u * q.y, factor * j.z + u * q.z, factor * j.t + u * q.t};
}

// The classic estimate |z| ln |z|^2 / |z'|.
template <int power>
double distance_estimate(const JuliaSet&, Orbit orbit, const Vector3&) {
    Vector4 derivative = orbit.front();
    // Collects the constant factors apart from the product and ends as power to the orbit's size:
    // 8 for three entries and power 2.
    double scale = power;
    for (const Vector4& iterate : orbit.subspan(1)) {
        derivative = product(iterate, derivative);
        scale *= power;
    }
    const double norm = Dot(orbit.back(), orbit.back());
    return std::log(norm) * std::sqrt(norm / Dot(derivative, derivative)) / scale;
}

// The gradient of the last iterate's norm, by the chain rule.
template <Vector4 (*derivative)(const Vector4&, const Vector4&)>
Vector3 gradient(const JuliaSet&, Orbit orbit) {
    std::array<Vector4, 3> jacobian{{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}}};
    // The last iterate is left out because the function was not applied to it. The derivative at
    // each earlier one carries the columns on to the next, and the added constant c has no part in
    // it.
    for (const Vector4& iterate : orbit.first(orbit.size() - 1)) {
        for (Vector4& column : jacobian) column = derivative(iterate, column);
    }
    return {Dot(orbit.back(), jacobian[X]), Dot(orbit.back(), jacobian[Y]), Dot(orbit.back(), jacobian[Z])};
}

constexpr JuliaRoutines square_routines{Escaping_Orbit<square>, distance_estimate<2>, gradient<square_derivative>};
constexpr JuliaRoutines cube_routines{Escaping_Orbit<cube>, distance_estimate<3>, gradient<cube_derivative>};

}  // namespace

const JuliaRoutines& Quaternion_Routines(FractalFunctionType type) {
    if (type == FractalFunctionType::Sqr) return square_routines;
    if (type == FractalFunctionType::Cube) return cube_routines;
    // Must not return, as there is no reference to give back for another type.
    Report_Error("Illegal function: quaternion only supports sqr and cube");
}

}  // namespace corvel
