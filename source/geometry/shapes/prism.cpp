/*
 * Intersects rays with an outline swept along y, and supplies the prism's inside test, normals and
 * box. A ray is taken into the prism's space, checked against the bounds of the whole outline,
 * then against the caps and the side segments. For the sides the problem is reduced to two
 * dimensions: the ray is projected onto the outline's plane, where its line meets the segments'
 * curves, and each meeting point is carried back to a distance. The face, segment and curve
 * parameter stored in a hit are what the normal is later computed from.
 */
#include "geometry/shapes/prism.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/messages.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-4;

// Kept in the hit's `subpart`. Only for Side do the hit's `part` and `parameter` carry a segment
// and a position on it; the caps leave them at zero.
enum Face : int { BottomCap = 1, TopCap, Side };

// The line f u + g v + h = 0 in the outline's plane.
struct Line {
    double f;
    double g;
    double h;
};

bool is_conic(const Prism& prism) {
    return prism.sweep == PrismSweep::Conic;
}

// What a range of the outline covers between the prism's two heights.
ValueRange swept(const Prism& prism, const ValueRange& range) {
    if (!is_conic(prism)) return range;
    // Either height and either end of the range may be negative, so all four products compete. The
    // range -1 to 2 between heights 1 and 3 gives -1, -3, 2 and 6, hence -3 to 6.
    const auto [min, max] =
        std::minmax({range.min * prism.bottom, range.min * prism.top, range.max * prism.bottom, range.max * prism.top});
    return {min, max};
}

bool heads_away(double origin, double direction, const ValueRange& range) {
    // A direction of zero satisfies both comparisons, so a ray that stays outside the range is
    // rejected on either side. With the range 0 to 2, an origin at 5 is rejected for directions 1
    // and 0 but not for -1.
    return (direction >= 0.0 && origin > range.max) || (direction <= 0.0 && origin < range.min);
}

// `curve` is the whole outline or one segment.
bool may_meet(const Prism& prism, const LocalRay& ray, const auto& curve) {
    // Passing this test proves nothing. Failing it means that no crossing lies ahead of the ray's
    // origin.
    return !heads_away(ray.origin.x, ray.direction.x, swept(prism, curve.u_range)) &&
           !heads_away(ray.origin.z, ray.direction.z, swept(prism, curve.v_range));
}

bool point_in_prism_curve(const Outline& outline, const UVVector& point) {
    return outline.u_range.contains(point.u) && outline.v_range.contains(point.v) && Has_Odd_Crossings(outline, point);
}

bool is_within_section(const Prism& prism, const Vector3& point) {
    if (!is_conic(prism)) return point_in_prism_curve(*prism.outline, {point.x, point.z});
    // Dividing by the height projects the point from the apex onto the plane y = 1, where the
    // conic outline lies: (2, 4, 6) becomes (0.5, 1.5). At the apex itself there is nothing to
    // divide by, and the point counts as outside.
    return std::abs(point.y) > epsilon && point_in_prism_curve(*prism.outline, {point.x / point.y, point.z / point.y});
}

// The ray as the sweep projects it onto the outline's plane: along y, or from the apex.
Line projection_of(const Prism& prism, const LocalRay& ray) {
    const Vector3& p = ray.origin;
    const Vector3& d = ray.direction;
    if (!is_conic(prism)) return {d.z, -d.x, d.x * p.z - d.z * p.x};
    // These are the terms of the plane through the apex and the ray, read at y = 1. The linear
    // case above is the ray seen along y: from z = -5 towards +z at x = 0 it gives f = 1 and g = h
    // = 0, the line u = 0.
    return {p.z * d.y - p.y * d.z, p.y * d.x - p.x * d.y, p.x * d.z - p.z * d.x};
}

bool passes_beside(const Line& line, const OutlineSegment& segment) {
    // The extremes of f u + g v + h over the segment's box. If both have the same sign, the line
    // misses the box, and the costlier root finding is spared. For the line u = 0 and a box with u
    // from 2 to 3, the least value is 2.
    const auto [least_u, most_u] = std::minmax({line.f * segment.u_range.min, line.f * segment.u_range.max});
    const auto [least_v, most_v] = std::minmax({line.g * segment.v_range.min, line.g * segment.v_range.max});
    return least_u + least_v + line.h > epsilon || most_u + most_v + line.h < -epsilon;
}

Roots crossings_with(const Line& line, const OutlineSegment& segment, const Prism& prism) {
    const Cubic& u = segment.u;
    const Cubic& v = segment.v;
    // Putting the segment's cubics for u and v into the line's equation leaves one polynomial in
    // t. A linear spline needs only these last two terms, and a slope near zero means that the
    // line runs parallel to the segment.
    const double slope = line.f * u.c + line.g * v.c;
    const double offset = line.f * u.d + line.g * v.d + line.h;
    if (prism.outline->spline != OutlineSpline::Linear) {
        const std::array equation{line.f * u.a + line.g * v.a, line.f * u.b + line.g * v.b, slope, offset};
        return Find_Polynomial_Roots(equation, prism.flags.has(ObjectFlag::Sturm));
    }
    Roots roots;
    if (std::abs(slope) > epsilon) roots.add(-offset / slope);
    return roots;
}

// Where the ray meets the straight line that the outline's point (u, v) sweeps out.
std::optional<double> distance_to_ruling(const Prism& prism, const LocalRay& ray, double u, double v) {
    // The swept line is x = u, z = v for a linear sweep and x = u y, z = v y for a conic one.
    // Solving either for the distance gives the same quotient with different `scale` and `growth`.
    // From (0, 2, -5) towards +z, the conic ruling of (0, 1) is met at (1 * 2 + 5) / 1 = 7, where
    // z is 2.
    const double scale = is_conic(prism) ? ray.origin.y : 1.0;
    const double growth = is_conic(prism) ? ray.direction.y : 0.0;
    const double closing_x = ray.direction.x - u * growth;
    const double closing_z = ray.direction.z - v * growth;
    // Both vanish when the ray is parallel to the ruling. Otherwise the larger divisor is used,
    // which loses the least accuracy.
    if (std::max(std::abs(closing_x), std::abs(closing_z)) <= epsilon) return std::nullopt;
    return std::abs(closing_x) > std::abs(closing_z) ? (u * scale - ray.origin.x) / closing_x
                                                     : (v * scale - ray.origin.z) / closing_z;
}

void cross_cap(const Prism& prism, const LocalRay& ray, Face cap, const auto& found) {
    const double height = cap == TopCap ? prism.top : prism.bottom;
    // The caller has made sure that the ray climbs or falls, so the divisor is not near zero.
    const double distance = (height - ray.origin.y) / ray.direction.y;
    if (!(distance > min_depth && distance < max_distance)) return;
    const Vector3 point = ray.at(distance);
    // The exact height replaces the ray's rounded y, since a conic section divides by it.
    if (is_within_section(prism, {point.x, height, point.z})) found(distance, cap, 0, 0.0);
}

void cross_sides(const Prism& prism, const LocalRay& ray, const auto& found) {
    const Line line = projection_of(prism, ray);
    const Array<OutlineSegment>& segments = prism.outline->segments;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const OutlineSegment& segment = segments[index];
        const bool is_near = may_meet(prism, ray, segment);
        if (!is_conic(prism)) Counted(TestRow::PrismBound, is_near);
        if (!is_near || passes_beside(line, segment)) continue;

        const Roots roots = crossings_with(line, segment, prism);
        for (const double t : roots.reversed()) {
            if (!Is_On_Segment(t)) continue;
            const std::optional<double> distance = distance_to_ruling(prism, ray, segment.u.at(t), segment.v.at(t));
            // The curve is met in projection, which says nothing about height, so the crossing
            // must still be checked against the two ends.
            if (distance && ValueRange{prism.bottom, prism.top}.contains(ray.at(*distance).y)) {
                found(*distance, Side, index, t);
            }
        }
    }
}

// Calls `found(distance, face, segment, t)` for each crossing.
void intersect_prism(const Prism& prism, const LocalRay& ray, const auto& found) {
    if (!Counted(TestRow::PrismBound, may_meet(prism, ray, *prism.outline))) return;

    // A level ray cannot reach the caps, and outside the two heights it cannot reach the sides
    // either.
    if (std::abs(ray.direction.y) < epsilon) {
        if (ray.origin.y < prism.bottom || ray.origin.y > prism.top) return;
    } else if (prism.flags.has(ObjectFlag::Closed)) {
        cross_cap(prism, ray, TopCap, found);
        cross_cap(prism, ray, BottomCap, found);
    }
    // In a linear sweep such a ray runs parallel to the sides and projects to a point rather than
    // a line. The sides of a conic sweep slant, so it can still meet them.
    const bool is_along_axis = std::abs(ray.direction.x) <= epsilon && std::abs(ray.direction.z) <= epsilon;
    if (is_conic(prism) || !is_along_axis) cross_sides(prism, ray, found);
}

bool All_Prism_Intersections(const Prism& prism, const Ray& ray, IntersectionStack& hits) {
    if (prism.flags.has(ObjectFlag::Degenerate)) return false;
    const LocalRay local = To_Shape_Space(ray, *prism.transform);

    bool crossed = false;
    bool pushed = false;
    intersect_prism(prism, local, [&](double distance, Face face, std::size_t segment, double t) {
        // Noted before the depth and clipping tests, so the statistics count crossings while the
        // return value tells whether a hit was stored.
        crossed = true;
        const double depth = local.depth(distance);
        if (!(depth > min_depth && depth < max_distance)) return;
        Intersection hit = Make_Hit(prism, depth, ray.at(depth));
        hit.part = static_cast<int>(segment);
        hit.subpart = face;
        hit.parameter = t;
        pushed |= Push_If_Unclipped(hits, hit);
    });
    Counted(TestRow::Prism, crossed);
    return pushed;
}

bool Inside_Prism(const Vector3& point, const Prism& prism) {
    const Vector3 p = To_Shape_Space(point, prism);
    // The bottom height belongs to the inside and the top does not.
    return Unless_Inverted(prism, p.y >= prism.bottom && p.y < prism.top && is_within_section(prism, p));
}

// Both caps face +y, and the sides follow the winding of their curve.
Vector3 Prism_Normal(const Prism& prism, const Intersection& hit) {
    constexpr Vector3 up{0.0, 1.0, 0.0};
    if (hit.subpart != Side) return Scene_Normal(up, prism);

    const OutlineSegment& segment = prism.outline->segments[hit.part];
    const double du = segment.u.slope_at(hit.parameter);
    const double dv = segment.v.slope_at(hit.parameter);
    if (!is_conic(prism)) return Scene_Normal({dv, 0.0, -du}, prism);

    // Perpendicular both to the curve's direction (du, 0, dv) and to the ruling from the apex
    // through p, which fixes the y term. At the apex that term would divide by zero, so +y stands
    // in.
    const Vector3 p = To_Shape_Space(hit.point, prism);
    return Scene_Normal(std::abs(p.y) > epsilon ? Vector3{dv, (p.z * du - p.x * dv) / p.y, -du} : up, prism);
}

void Compute_Prism_BBox(Prism& prism) {
    const ValueRange x = swept(prism, prism.outline->u_range);
    const ValueRange z = swept(prism, prism.outline->v_range);
    Set_Local_BBox(prism, {{x.min, prism.bottom, z.min}, {x.max, prism.top, z.max}});
}

// The index of each segment's first point. After a curve has closed, the next one begins with fresh points.
Array<std::size_t> first_points_of(OutlineSpline spline, std::span<const UVVector> points) {
    const std::size_t degree = Spline_Degree(spline);
    const std::size_t lead = Leading_Control_Points(spline);
    const bool is_bezier = spline == OutlineSpline::Bezier;

    Array<std::size_t> first_points;
    std::size_t curve = 0;
    for (std::size_t i = 0; i + 1 < points.size();) {
        // Must come before the comparison below, which reads further points of the segment.
        if (i + degree >= points.size()) Report_Error("Too few points in prism.");
        first_points.push_back(i);
        // A Bezier segment has points of its own, so the step is always past all of them. Other
        // splines share points and advance by one until the curve closes. With degree 1 and lead
        // 0, A B C A D E D gives 0, 1, 2, 4, 5.
        if (is_bezier || Points_Coincide(points[i + lead + 1], points[curve + lead])) {
            curve = i += degree + 1;
        } else {
            ++i;
        }
    }
    return first_points;
}

constexpr ShapeMethods<Prism> prism_methods{
    .all_intersections = All_Prism_Intersections,
    .inside = Inside_Prism,
    .normal = Prism_Normal,
    .transform = Transform_Shape<Compute_Prism_BBox>,
};

}  // namespace

constinit const ObjectMethods PrismMethods = Make_Methods<prism_methods>();

Owned<Prism> Create_Prism(OutlineSpline spline, PrismSweep sweep, double height1, double height2,
                          std::span<const UVVector> points) {
    Owned<Prism> prism = Create_Shape<Prism>("prism", PrismMethods, ObjectType::SturmAllowed);
    prism->flags.set(ObjectFlag::Closed);
    prism->sweep = sweep;
    // The cap, side and inside tests rely on bottom not exceeding top.
    prism->bottom = std::min(height1, height2);
    prism->top = std::max(height1, height2);
    prism->outline = Make_Shared<const Outline>("spline segments of prism",
                                                Make_Outline(spline, points, first_points_of(spline, points)));
    // Moves nothing, but gives the prism its first box. The heights and the outline must be in
    // place by now.
    Transform_Shape<Compute_Prism_BBox>(*prism, Transform{});
    return prism;
}

}  // namespace corvel
