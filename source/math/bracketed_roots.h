// Roots between known bounds, found from changes of sign. Slower than the closed forms of polynomial.h, but free
// of thresholds: two roots are told apart however close they lie, as long as the function is evaluated accurately.
#pragma once

#include <cmath>
#include <span>

#include "math/polynomial.h"

namespace corvel {

struct ValueAndSlope {
    double value;
    double slope;
};

// The root of `f` between `negative` and `positive`, where it has those signs (or is zero), to about 1e-15.
// Newton's method, with a bisection in place of any step that would leave the bracket.
double Root_Between(const auto& f, double negative, double positive) {
    constexpr int max_rounds = 64;
    constexpr double tolerance = 1e-15;

    double x = 0.5 * (negative + positive);
    for (int round = 0; round < max_rounds && std::abs(positive - negative) > tolerance; ++round) {
        const ValueAndSlope here = f(x);
        (here.value < 0.0 ? negative : positive) = x;
        const double step = here.value / here.slope;
        if (here.value == 0.0 || std::abs(step) < tolerance) break;
        x -= step;
        if (!((x - negative) * (x - positive) < 0.0)) x = 0.5 * (negative + positive);
    }
    return x;
}

// Where the polynomial's slope changes sign between 0 and 1, ascending.
Roots Turning_Points_In_Unit_Interval(std::span<const double> coefficients);

// Where `f` changes sign between 0 and 1, ascending, given its turning points there.
Roots Roots_In_Unit_Interval(const auto& f, const Roots& turning_points) {
    Roots roots;
    double start = 0.0;
    bool starts_negative = f(start).value < 0.0;
    for (std::size_t i = 0; i <= turning_points.size(); ++i) {
        const double end = i < turning_points.size() ? turning_points[i] : 1.0;
        const bool ends_negative = f(end).value < 0.0;
        if (starts_negative != ends_negative) {
            roots.add(starts_negative ? Root_Between(f, start, end) : Root_Between(f, end, start));
        }
        start = end;
        starts_negative = ends_negative;
    }
    return roots;
}

}  // namespace corvel
