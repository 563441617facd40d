// The plane spline curves that a lathe turns and a prism sweeps: their segments as cubics, and the points where
// they cross a line of constant v.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "base/memory.h"
#include "math/polynomial.h"
#include "math/value_range.h"
#include "math/vector.h"

namespace corvel {

enum class OutlineSpline { Linear, Quadratic, Cubic, Bezier };

// The degree of the spline's segments.
constexpr std::size_t Spline_Degree(OutlineSpline spline) {
    return spline == OutlineSpline::Linear ? 1 : spline == OutlineSpline::Quadratic ? 2 : 3;
}

// Quadratic and cubic splines begin with a point that only sets the slope.
constexpr std::size_t Leading_Control_Points(OutlineSpline spline) {
    return spline == OutlineSpline::Quadratic || spline == OutlineSpline::Cubic ? 1 : 0;
}

// Whether two points agree closely enough, 1e-10 in each coordinate, to close an outline.
bool Points_Coincide(const UVVector& a, const UVVector& b);

// a t^3 + b t^2 + c t + d.
struct Cubic {
    double at(double t) const { return ((a * t + b) * t + c) * t + d; }
    double slope_at(double t) const { return (3.0 * a * t + 2.0 * b) * t + c; }
    std::array<double, 4> coefficients() const { return {a, b, c, d}; }

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};

// The curve (u(t), v(t)) for t from 0 to 1.
struct OutlineSegment {
    // An end of the segment or a point where v turns back.
    struct Knot {
        double t = 0.0;
        double v = 0.0;
    };

    Cubic u;
    Cubic v;
    ValueRange u_range;
    ValueRange v_range;

    // v is monotonic between neighbours. The ends hold the scene's own values, not v(0) and v(1), so that adjoining
    // segments agree exactly on which side of a line their corner lies.
    std::array<Knot, 4> knots;
    std::size_t knot_count = 0;
};

// Whether a root from the solver lies on its segment. The slack keeps a ray from slipping through a joint.
inline bool Is_On_Segment(double t) {
    constexpr double slack = 1e-12;
    return t >= -slack && t <= 1.0 + slack;
}

struct Outline {
    OutlineSpline spline = OutlineSpline::Linear;
    Array<OutlineSegment> segments;
    ValueRange u_range;
    ValueRange v_range;
    double top = 0.0;  // the greatest v on the curve; a Bezier's v_range also takes in its control points
};

// Makes one segment from the points that begin at each index of `first_points`: two for a linear spline, three for a
// quadratic one, otherwise four. A Bezier segment runs from its last point to its first.
Outline Make_Outline(OutlineSpline spline, std::span<const UVVector> points, std::span<const std::size_t> first_points);

// The values of t at which the segment crosses the line at `v`. Over the whole outline, a corner on the line
// appears once if the curve passes through it, and twice or not at all if it only touches.
Roots Level_Crossings(const Outline& outline, const OutlineSegment& segment, double v);

// Whether the outline crosses the half-line from `point` towards +u an odd number of times.
bool Has_Odd_Crossings(const Outline& outline, const UVVector& point);

}  // namespace corvel
