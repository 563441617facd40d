/*
 * Reads the statements of lathes, prisms, surfaces of revolution and polygons, all of which take a
 * point count followed by that many points. Lathes and prisms first take spline words, and the
 * chosen spline then picks the count rule. Prisms and polygons have their outlines checked for
 * closure before the shape is created, so that a closing point added here becomes part of it. Each
 * reader ends by passing its shape to With_Modifiers.
 */
#include "language/statements/outline_statements.h"

#include <algorithm>
#include <array>
#include <optional>

#include "geometry/shapes/lathe.h"
#include "geometry/shapes/polygon.h"
#include "geometry/shapes/prism.h"
#include "geometry/shapes/sor.h"
#include "language/parsing.h"
#include "language/statements/object_modifiers.h"

namespace corvel {
namespace {

constexpr int points_per_bezier_segment = 4;

// `complaint` serves both checks of read_points, the smallest count and the multiple, so the
// Bezier texts speak of points per segment.
struct CountRule {
    int least;
    const char* complaint;
};

// In the order of OutlineSpline.
using CountRules = std::array<CountRule, 4>;

constexpr CountRules lathe_counts{{
    {2, "Lathe with linear splines must have at least two points."},
    {3, "Lathe with quadratic splines must have at least three points."},
    {4, "Lathe with cubic splines must have at least four points."},
    {4, "Lathe with Bezier splines must have four points per segment."},
}};

constexpr CountRules prism_counts{{
    {3, "Prism with linear splines must have at least three points."},
    {5, "Prism with quadratic splines must have at least five points."},
    {6, "Prism with cubic splines must have at least six points."},
    {4, "Prism with Bezier splines must have four points per segment."},
}};

bool accept_spline(OutlineSpline& spline) {
    switch (Next_Word()) {
        case TokenId::LinearSpline: spline = OutlineSpline::Linear; return true;
        case TokenId::QuadraticSpline: spline = OutlineSpline::Quadratic; return true;
        case TokenId::CubicSpline: spline = OutlineSpline::Cubic; return true;
        case TokenId::BezierSpline: spline = OutlineSpline::Bezier; return true;
        // The word goes back unread and `spline` keeps its value, so the caller's default stands
        // and another reader can try the same word.
        default: Push_Back_Token(); return false;
    }
}

bool accept_sweep(PrismSweep& sweep) {
    switch (Next_Word()) {
        case TokenId::LinearSweep: sweep = PrismSweep::Linear; return true;
        case TokenId::ConicSweep: sweep = PrismSweep::Conic; return true;
        default: Push_Back_Token(); return false;
    }
}

// The list grows as it is read, so a wild count ends in a parse error rather than a huge allocation.
template <typename Point>
Array<Point> read_points(Point (*read_point)(), const CountRule& rule, int multiple = 1) {
    const int count = Read_Int();
    // With a multiple of 4, a count of 10 is refused because 10 % 4 is 2, while 12 gives three
    // segments. Later code leans on the least count when it takes the first or last point without
    // looking.
    if (count < rule.least || count % multiple != 0) Report_Error("%s", rule.complaint);

    Array<Point> points;
    for (int i = 0; i < count; ++i) {
        Skip_Optional_Comma();
        points.push_back(read_point());
    }
    return points;
}

Array<UVVector> read_spline_points(OutlineSpline spline, const CountRules& rules) {
    return read_points(Read_UV_Vector, rules[static_cast<std::size_t>(spline)],
                       spline == OutlineSpline::Bezier ? points_per_bezier_segment : 1);
}

// The point at which the last curve began, if the list ends before returning to it. The first curve begins at index
// `start`, and each later one `gap` points after the one before has closed.
template <typename Point>
std::optional<Point> unclosed_start(const Array<Point>& points, std::size_t start, std::size_t gap) {
    bool is_closed = false;
    // With start 0 and gap 1, the list A B C A D E F D closes at index 3, moves `start` to 4 and
    // goes on comparing from index 5, then closes again at index 7. Without the last D the result
    // would be the point at index 4.
    for (std::size_t i = start + 1; i < points.size(); ++i) {
        is_closed = Points_Coincide(points[i], points[start]);
        if (is_closed) start = i += gap;
    }
    // Closing the final curve can leave `start` beyond the end of the list, so the point is looked
    // up only when the curve is still open.
    return is_closed ? std::nullopt : std::optional(points[start]);
}

// A new curve begins wherever a segment does not carry on from the one before.
bool bezier_curves_close(const Array<UVVector>& points) {
    std::size_t start = 0;
    // Indices 4, 8 and so on are the first points of later segments. If point 4 differs from point
    // 3, a new curve starts there, and point 3 must then have returned to the start of the old
    // one.
    for (std::size_t i = points_per_bezier_segment; i < points.size(); i += points_per_bezier_segment) {
        if (Points_Coincide(points[i], points[i - 1])) continue;
        if (!Points_Coincide(points[i - 1], points[start])) return false;
        start = i;
    }
    return Points_Coincide(points.back(), points[start]);
}

// Whether the curves are closed, after closing a linear one that was not.
bool close_prism_curves(OutlineSpline spline, Array<UVVector>& points) {
    if (spline == OutlineSpline::Bezier) return bezier_curves_close(points);

    const std::optional<UVVector> start = unclosed_start(points, Leading_Control_Points(spline), Spline_Degree(spline));
    // One added point can close a linear outline. The other splines are left alone and reported as
    // open.
    if (!start || spline != OutlineSpline::Linear) return !start;
    Report_Warning(0, "Linear prism not closed. Closing it.");
    points.push_back(*start);
    return true;
}

}  // namespace

ObjectPtr Parse_Lathe_Statement() {
    OutlineSpline spline = OutlineSpline::Linear;
    while (accept_spline(spline)) {
    }
    const Array<UVVector> points = read_spline_points(spline, lathe_counts);
    // The first and last points may have a negative u. The least counts ensure at least two
    // points, so the range is valid, and for just two it is empty.
    if (std::any_of(points.begin() + 1, points.end() - 1, [](const UVVector& point) { return point.u < 0.0; })) {
        Report_Error("Incorrect point in lathe.");
    }
    return With_Modifiers(Create_Lathe(spline, points));
}

ObjectPtr Parse_Prism_Statement() {
    OutlineSpline spline = OutlineSpline::Linear;
    PrismSweep sweep = PrismSweep::Linear;
    // Spline and sweep words may come in any order, and a later one of the same kind replaces the
    // earlier.
    while (accept_spline(spline) || accept_sweep(sweep)) {
    }
    const double height1 = Read_Float();
    Skip_Optional_Comma();
    const double height2 = Read_Float();
    Skip_Optional_Comma();
    Array<UVVector> points = read_spline_points(spline, prism_counts);
    const bool has_caps = !Accept(TokenId::Open);

    const bool curves_close = close_prism_curves(spline, points);
    if (!curves_close) Report_Warning(0, "Prism not closed. Ignoring it.");

    // An unclosed prism is still created, and marked as degenerate below, so that its modifiers
    // are read and parsing can go on.
    Owned<Prism> prism = Create_Prism(spline, sweep, height1, height2, points);
    prism->flags.set(ObjectFlag::Closed, has_caps);
    prism->flags.set(ObjectFlag::Degenerate, !curves_close);
    return With_Modifiers(std::move(prism));
}

ObjectPtr Parse_Sor_Statement() {
    Owned<Sor> sor =
        Create_Sor(read_points(Read_UV_Vector, {4, "Surface of revolution must have at least four points."}));
    // Without the word, the flag stays as Create_Sor left it, whereas a prism has it set or
    // cleared explicitly.
    if (Accept(TokenId::Open)) sor->flags.clear(ObjectFlag::Closed);
    return With_Modifiers(std::move(sor));
}

ObjectPtr Parse_Polygon_Statement() {
    Array<Vector3> points = read_points(Read_Vector, {3, "Polygon needs at least three points."});
    // Four corners of a square with no return to the first become five points here. A list whose
    // last curve has already returned to its start is left as it is.
    if (const std::optional<Vector3> start = unclosed_start(points, 0, 1)) {
        Report_Warning(0, "Polygon not closed. Closing it.");
        points.push_back(*start);
    }
    return With_Modifiers(Create_Polygon(points));
}

}  // namespace corvel
