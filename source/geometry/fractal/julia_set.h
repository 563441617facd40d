// A three-dimensional slice of a four-dimensional Julia set: the points from which z -> f(z) + c does not escape.
// Everything here works in the fractal's own space.
#pragma once

#include <cmath>
#include <optional>
#include <span>

#include "math/complex_functions.h"
#include "math/vector.h"

namespace corvel {

enum class FractalAlgebra { Quaternion, Hypercomplex };

// clang-format off
enum class FractalFunctionType {
    Exp, Ln, Sin, Asin, Cos, Acos, Tan, Atan, Sinh, Asinh, Cosh, Acosh, Tanh, Atanh, Pwr, Sqr, Cube, Reciprocal
};
// clang-format on

struct JuliaSet {
    Vector4 parameter{1.0, 0.0, 0.0, 0.0};  // c
    Vector4 slice{0.0, 0.0, 0.0, 1.0};      // unit normal of the hyperplane that is shown
    double slice_distance = 0.0;
    double exit_value = 4.0;  // the squared escape radius
    int iterations = 20;
    double step = 0.05;  // the smallest step along a ray
    FractalAlgebra algebra = FractalAlgebra::Quaternion;
    FractalFunctionType function_type = FractalFunctionType::Sqr;
    Complex exponent;  // of Pwr
};

// A starting point and its iterates.
using Orbit = std::span<const Vector4>;

// What an algebra supplies for one function type.
struct JuliaRoutines {
    // Fills `storage` (iterations + 1 entries) and gives the orbit up to its escape, or nothing for a point of the set.
    std::optional<Orbit> (*escape)(const JuliaSet& set, const Vector3& point, std::span<Vector4> storage);
    // How far one may go from the start of an escaping orbit without passing over the set.
    double (*safe_step)(const JuliaSet& set, Orbit orbit, const Vector3& direction);
    // Not normalised.
    Vector3 (*normal)(const JuliaSet& set, Orbit orbit);
};

// Quaternions know Sqr and Cube only; any other function type is a fatal error.
const JuliaRoutines& Quaternion_Routines(FractalFunctionType type);
const JuliaRoutines& Hypercomplex_Routines(FractalFunctionType type);

constexpr double Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.t * b.t;
}

// A value that is not finite, such as a function's at a singular point, counts as escaped.
template <Vector4 (*function)(const JuliaSet&, const Vector4&)>
std::optional<Orbit> Escaping_Orbit(const JuliaSet& set, const Vector3& point, std::span<Vector4> storage) {
    const Vector4& slice = set.slice;
    const Vector4& c = set.parameter;
    Vector4 z{point.x, point.y, point.z,
              (set.slice_distance - slice.x * point.x - slice.y * point.y - slice.z * point.z) / slice.t};
    storage[0] = z;
    for (std::size_t k = 1; k < storage.size(); ++k) {
        if (!(Dot(z, z) <= set.exit_value)) return storage.first(k);
        const Vector4 image = function(set, z);
        storage[k] = z = {image.x + c.x, image.y + c.y, image.z + c.z, image.t + c.t};
    }
    if (!std::isfinite(Dot(z, z))) return storage;
    return std::nullopt;
}

}  // namespace corvel
