/*
 * Turns spline points into cubic segments and answers where a level line crosses them and whether
 * a point lies within them. Each segment is cut at the turning points of v into stretches that
 * only rise or only fall, bounded by knots. A stretch is crossed when its two knots fall on
 * different sides of the line, so joints and peaks are not counted twice. This needs neighbouring
 * segments to agree exactly on the height of their joint, which Make_Outline sees to by welding.
 */
#include "geometry/shapes/outline.h"

#include <algorithm>
#include <cmath>

#include "math/bracketed_roots.h"

namespace corvel {
namespace {

constexpr double closing_tolerance = 1e-10;

using ControlPoints = std::array<UVVector, 4>;

// Which of a segment's control points the curve passes through, in the scene's order.
struct Ends {
    std::size_t first;
    std::size_t last;
};

// A linear curve runs between its points 0 and 1, a cubic one between 1 and 2, and a Bezier one
// between 0 and 3.
Ends ends_of(OutlineSpline spline) {
    const std::size_t first = Leading_Control_Points(spline);
    return {first, spline == OutlineSpline::Bezier ? 3 : first + 1};
}

// Coefficients go from t^3 down to the constant: linear points 2 and 5 give 3 t + 2. Quadratic and
// cubic curves run from p1 to p2. A Bezier curve runs backwards, from p3 at t = 0 to p0 at t = 1.
Cubic fit_cubic(OutlineSpline spline, double p0, double p1, double p2, double p3) {
    switch (spline) {
        case OutlineSpline::Linear: return {0.0, 0.0, p1 - p0, p0};
        case OutlineSpline::Quadratic: return {0.0, 0.5 * p0 - p1 + 0.5 * p2, 0.5 * p2 - 0.5 * p0, p1};
        case OutlineSpline::Cubic:
            return {-0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3, p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3,
                    0.5 * p2 - 0.5 * p0, p1};
        case OutlineSpline::Bezier: break;
    }
    return {p0 - 3.0 * p1 + 3.0 * p2 - p3, 3.0 * p1 - 6.0 * p2 + 3.0 * p3, 3.0 * p2 - 3.0 * p3, p3};
}

Roots turning_points(const Cubic& cubic) {
    return Turning_Points_In_Unit_Interval(cubic.coefficients());
}

OutlineSegment make_segment(OutlineSpline spline, const ControlPoints& p) {
    OutlineSegment segment;
    segment.u = fit_cubic(spline, p[0].u, p[1].u, p[2].u, p[3].u);
    segment.v = fit_cubic(spline, p[0].v, p[1].v, p[2].v, p[3].v);

    // A Bezier segment lies within its control points; the others can overshoot at their turning points.
    const Ends ends = ends_of(spline);
    for (std::size_t i = ends.first; i <= ends.last; ++i) {
        segment.u_range.include(p[i].u);
        segment.v_range.include(p[i].v);
    }
    for (const double t : turning_points(segment.u)) segment.u_range.include(segment.u.at(t));

    // Knots must be added in rising t. Both end heights are taken from the control points and not
    // evaluated, since rounding at t = 1 could part a segment from its neighbour.
    segment.knots[segment.knot_count++] = {0.0, segment.v.d};
    for (const double t : turning_points(segment.v)) {
        segment.v_range.include(segment.v.at(t));
        segment.knots[segment.knot_count++] = {t, segment.v.at(t)};
    }
    segment.knots[segment.knot_count++] = {1.0, p[spline == OutlineSpline::Bezier ? ends.first : ends.last].v};
    return segment;
}

// A point on the line counts as below it, except at the very top, so that both extremes belong to the outline.
bool is_above(const Outline& outline, const OutlineSegment::Knot& knot, double v) {
    return v < outline.top ? knot.v > v : knot.v >= v;
}

double crossing_between(const Cubic& curve, const OutlineSegment::Knot& below, const OutlineSegment::Knot& above,
                        double v) {
    if (below.v == v) return below.t;
    if (above.v == v) return above.t;
    // The slope c cannot be zero here, because the two knots lie on different sides of v.
    if (curve.a == 0.0 && curve.b == 0.0) return (v - curve.d) / curve.c;
    const auto height = [&](double t) { return ValueAndSlope{curve.at(t) - v, curve.slope_at(t)}; };
    // The first argument is the knot below the line, so its t may be the larger of the two on a
    // falling stretch.
    return Root_Between(height, below.t, above.t);
}

}  // namespace

bool Points_Coincide(const UVVector& a, const UVVector& b) {
    return std::abs(a.u - b.u) < closing_tolerance && std::abs(a.v - b.v) < closing_tolerance;
}

Outline Make_Outline(OutlineSpline spline, std::span<const UVVector> points,
                     std::span<const std::size_t> first_points) {
    Outline outline;
    outline.spline = spline;
    // Gathered from the knots and not from v_range, which for a Bezier segment includes control
    // points that the curve may not reach.
    outline.top = outline.v_range.max;
    outline.segments.reserve(first_points.size());

    const Ends ends = ends_of(spline);
    UVVector curve_start{};
    UVVector previous_end{};
    for (const std::size_t first : first_points) {
        ControlPoints p{};
        std::ranges::copy(points.subspan(first, Spline_Degree(spline) + 1), p.begin());

        // Joints that differ only by rounding (points made with sin and cos) are welded, or lines would slip through.
        if (!outline.segments.empty() && Points_Coincide(p[ends.first], previous_end)) {
            p[ends.first] = previous_end;
        } else {
            // A start that does not meet the previous end opens a new curve, and later ends are
            // compared with it for closure.
            curve_start = p[ends.first];
        }
        // Must precede the next line, so that the following segment is welded to the adjusted end.
        if (Points_Coincide(p[ends.last], curve_start)) p[ends.last] = curve_start;
        previous_end = p[ends.last];

        const OutlineSegment& segment = outline.segments.emplace_back(make_segment(spline, p));
        outline.u_range.include(segment.u_range);
        outline.v_range.include(segment.v_range);
        for (std::size_t i = 0; i < segment.knot_count; ++i) outline.top = std::max(outline.top, segment.knots[i].v);
    }
    return outline;
}

Roots Level_Crossings(const Outline& outline, const OutlineSegment& segment, double v) {
    Roots crossings;
    for (std::size_t i = 1; i < segment.knot_count; ++i) {
        const OutlineSegment::Knot& from = segment.knots[i - 1];
        const OutlineSegment::Knot& to = segment.knots[i];
        // Knot heights 0, 2 and 1 with v = 1.5 give below, above, below: two crossings. A level
        // stretch has both knots on the same side and gives none.
        const bool ends_above = is_above(outline, to, v);
        if (is_above(outline, from, v) == ends_above) continue;
        crossings.add(ends_above ? crossing_between(segment.v, from, to, v) : crossing_between(segment.v, to, from, v));
    }
    return crossings;
}

bool Has_Odd_Crossings(const Outline& outline, const UVVector& point) {
    bool odd = false;
    for (const OutlineSegment& segment : outline.segments) {
        // A segment entirely at smaller u, or away from this height, cannot change the count.
        if (!segment.v_range.contains(point.v) || point.u > segment.u_range.max) continue;
        if (point.u <= segment.u_range.min) {
            // Every crossing counts, so the ends alone decide.
            odd ^= is_above(outline, segment.knots[0], point.v) !=
                   is_above(outline, segment.knots[segment.knot_count - 1], point.v);
        } else {
            // The segment straddles the point, so each crossing has to be located and its u
            // compared.
            for (const double t : Level_Crossings(outline, segment, point.v)) odd ^= segment.u.at(t) >= point.u;
        }
    }
    return odd;
}

}  // namespace corvel
