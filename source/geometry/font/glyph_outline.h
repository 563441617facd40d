// The shape of one glyph: closed contours of lines and quadratic curves in the plane, in em units.
#pragma once

#include <array>

#include "base/memory.h"

namespace corvel {

struct GlyphPoint {
    double x = 0.0;
    double y = 0.0;
};

// B(u) = start + u linear + u^2 quadratic for u in [0, 1]. A line's control point is its end.
struct GlyphSegment {
    GlyphPoint start, control, end;
    bool curved = false;
    GlyphPoint linear, quadratic;

    GlyphPoint at(double u) const {
        return {start.x + u * (linear.x + u * quadratic.x), start.y + u * (linear.y + u * quadratic.y)};
    }
    GlyphPoint tangent_at(double u) const {
        return {linear.x + 2.0 * u * quadratic.x, linear.y + 2.0 * u * quadratic.y};
    }
};

GlyphSegment Make_Glyph_Line(GlyphPoint start, GlyphPoint end);
GlyphSegment Make_Glyph_Curve(GlyphPoint start, GlyphPoint control, GlyphPoint end);

// In font units.
struct GlyphBounds {
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

struct GlyphOutline {
    Array<GlyphSegment> segments;  // of all contours
    GlyphBounds bounds;
    int units_per_em = 1;
    int glyph_index = 0;
    int metrics_index = 0;  // a composite glyph may take the metrics of one of its parts
};

// The parameters at which a segment is crossed.
struct SegmentCrossings {
    std::array<double, 2> values{};
    int count = 0;

    const double* begin() const { return values.data(); }
    const double* end() const { return values.data() + count; }
};

// The roots of a u^2 + b u + c in [0, 1]. A double root, where the curve only touches, is none.
SegmentCrossings solve_quadratic_in_range(double a, double b, double c);

// By the even-odd rule.
bool point_in_glyph(GlyphPoint point, const GlyphOutline& glyph);

}  // namespace corvel
