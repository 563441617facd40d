/*
 * Builds segments in polynomial form and tests whether a point lies inside a glyph. The test looks
 * from the point towards positive x, counts the segments that pass on that side, and calls the
 * point inside when the count is odd. A crossing at a joint of two segments therefore needs care,
 * or it would be counted twice or not at all.
 */
#include "geometry/font/glyph_outline.h"

#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

constexpr double tolerance = 1e-10;
constexpr double least_coefficient = 1e-20;

bool line_passes_to_the_right(const GlyphSegment& line, GlyphPoint point) {
    const GlyphPoint start = line.start;
    const GlyphPoint end = line.end;
    // An end at exactly point.y counts as above, so of two rising lines that meet there only the
    // lower one counts. Horizontal lines drop out here, which keeps linear.y from being zero in
    // the division below.
    if ((start.y < point.y) == (end.y < point.y)) return false;
    if ((start.x > point.x) == (end.x > point.x)) return start.x > point.x;
    return start.x + (point.y - start.y) * line.linear.x / line.linear.y > point.x - tolerance;
}

// A crossing at the joint of two curves must be counted by one of them only.
bool belongs_to_neighbour(const GlyphSegment& curve, double u, double y) {
    const bool control_above = curve.control.y > y;
    const bool control_below = curve.control.y < y;
    if (u <= tolerance) return (curve.start.y >= y && control_above) || (curve.start.y <= y && control_below);
    if (u >= 1.0 - tolerance) return (curve.end.y > y && control_above) || (curve.end.y < y && control_below);
    return false;
}

int curve_passes_to_the_right(const GlyphSegment& curve, GlyphPoint point) {
    const auto [lowest, highest] = std::minmax({curve.start.y, curve.control.y, curve.end.y});
    // A quadratic curve stays within the hull of its three points, so outside their range there is
    // nothing to solve.
    if (point.y < lowest || point.y > highest) return 0;

    int passes = 0;
    for (const double u : solve_quadratic_in_range(curve.quadratic.y, curve.linear.y, curve.start.y - point.y)) {
        if (!belongs_to_neighbour(curve, u, point.y) && point.x < curve.at(u).x) ++passes;
    }
    return passes;
}

}  // namespace

GlyphSegment Make_Glyph_Line(GlyphPoint start, GlyphPoint end) {
    // With a zero quadratic part, at() and tangent_at() serve lines too.
    return {start, end, end, false, {end.x - start.x, end.y - start.y}, {}};
}

GlyphSegment Make_Glyph_Curve(GlyphPoint start, GlyphPoint control, GlyphPoint end) {
    const GlyphPoint linear{2.0 * (control.x - start.x), 2.0 * (control.y - start.y)};
    const GlyphPoint quadratic{start.x - 2.0 * control.x + end.x, start.y - 2.0 * control.y + end.y};
    return {start, control, end, true, linear, quadratic};
}

SegmentCrossings solve_quadratic_in_range(double a, double b, double c) {
    SegmentCrossings roots;
    const auto keep_if_in_range = [&roots](double u) {
        if (u >= 0.0 && u <= 1.0) roots.values[roots.count++] = u;
    };
    if (std::abs(a) < least_coefficient) {
        if (std::abs(b) >= least_coefficient) keep_if_in_range(-c / b);
        return roots;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < tolerance) return roots;

    // Never subtracts near-equal values, so the root survives an `a` that is only rounding noise.
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    // Whichever the sign of b, the root with plus the square root is tried first. For a = 1, b =
    // -0.75, c = 0.125, q is 0.5 and the roots are 0.5, then 0.25.
    keep_if_in_range(std::signbit(b) ? q / a : c / q);
    keep_if_in_range(std::signbit(b) ? c / q : q / a);
    return roots;
}

bool point_in_glyph(GlyphPoint point, const GlyphOutline& glyph) {
    int crossings = 0;
    for (const GlyphSegment& segment : glyph.segments) {
        crossings +=
            segment.curved ? curve_passes_to_the_right(segment, point) : line_passes_to_the_right(segment, point);
    }
    return crossings % 2 == 1;
}

}  // namespace corvel
