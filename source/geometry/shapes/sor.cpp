/*
 * Turns a profile of radii and heights into a surface around the y axis and intersects rays with
 * it. Each stretch between neighbouring points stores the squared radius as a cubic in y, so that
 * a ray meets it where a single cubic in the distance vanishes. Rings around the stretches tell
 * which of them a ray can reach, and only those are solved. The points are checked before fitting,
 * since the fit divides by their height differences, and the fitted profile also serves the inside
 * test, the normals and the surface coordinates.
 */
#include "geometry/shapes/sor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/messages.h"
#include "geometry/shape_support.h"
#include "math/polynomial.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-4;

// Closer to the axis than this, the surface has no end disc and counts as flat.
constexpr double least_radius_squared = 1e-4;

// Stored in the hit's `subpart`; the normal and the surface coordinates depend on it. The segment
// in `part` has a meaning only for Side.
enum Face : int { BaseDisc = 1, CapDisc, Side };

double squared_distance_from_axis(const Vector3& point) {
    return Square(point.x) + Square(point.z);
}

// The profile's squared radius less the ray's, as a cubic in the distance.
std::array<double, 4> equation_along(const Cubic& profile, const LocalRay& ray) {
    const Vector3& p = ray.origin;
    const Vector3& d = ray.direction;
    // Highest power first, from putting y = p.y + t d.y into the profile. For a constant squared
    // radius of 1 and a ray from (-5, 0, 0) along +x, this is -t^2 + 10t - 24, with roots 4 and 6.
    return {
        profile.a * d.y * d.y * d.y, (3.0 * profile.a * p.y + profile.b) * d.y * d.y - squared_distance_from_axis(d),
        profile.slope_at(p.y) * d.y - 2.0 * (p.x * d.x + p.z * d.z), profile.at(p.y) - squared_distance_from_axis(p)};
}

bool intersect_sor_segments(const Sor& sor, const Ray& ray, IntersectionStack& hits) {
    SorSpline& spline = *sor.spline;
    const LocalRay local = To_Shape_Space(ray, *sor.transform);

    NearestDistance nearest(sor);
    const auto push_sor_hit = [&](double distance, Face face, std::size_t segment) {
        const double depth = local.depth(distance);
        if (!(depth > min_depth && depth < max_distance)) return;
        Intersection hit = Make_Hit(sor, depth, ray.at(depth));
        hit.part = static_cast<int>(segment);
        hit.subpart = face;
        // Only a hit that was really stored may hide what lies behind it; a clipped one must not.
        if (Push_If_Unclipped(hits, hit)) nearest.note(distance);
    };
    const auto cross_disc = [&](double height, double radius_squared, Face face) {
        if (radius_squared <= least_radius_squared) return;
        // Divides by the ray's climb, which is why the discs are tried only when that is not close
        // to zero.
        const double distance = (height - local.origin.y) / local.direction.y;
        if (squared_distance_from_axis(local.at(distance)) <= radius_squared) push_sor_hit(distance, face, 0);
    };

    if (sor.flags.has(ObjectFlag::Closed) && std::abs(local.direction.y) > epsilon) {
        cross_disc(spline.bounds.extent.lower_height, spline.base_radius_squared, BaseDisc);
        cross_disc(spline.bounds.extent.upper_height, spline.cap_radius_squared, CapDisc);
    }

    const auto intervals = Intersect_Bounding_Cylinders(spline.bounds, local.origin, local.direction);
    Counted(TestRow::SorBound, nearest.found() || !intervals.empty());
    if (intervals.empty()) return nearest.found();

    // Far off, the cubic's terms cancel, and its leading one, which shrinks with the cube of the ray's climb, is
    // dropped as nothing though it counts at that distance. So it is solved from just before the ray reaches the shape.
    const double skipped = std::max(intervals.front().entry_distance - spline.bounds.extent.outer_radius, 0.0);
    const LocalRay near_ray{local.at(skipped), local.direction, local.stretch};
    for (const RingInterval& interval : intervals) {
        // Ends the search rather than skipping one interval, which relies on the intervals coming
        // in order of entry.
        if (nearest.hides(interval.entry_distance)) break;
        const SorSegment& segment = spline.segments[interval.segment];
        const Roots roots =
            Find_Polynomial_Roots(equation_along(segment.radius_squared, near_ray), sor.flags.has(ObjectFlag::Sturm));
        for (const double distance : roots.reversed()) {
            const double y = near_ray.at(distance).y;
            // The cubic goes on beyond its own stretch, so roots at other heights are dropped.
            // Both ends are included, which leaves no gap where two segments meet.
            if (y >= segment.lower_height && y <= segment.upper_height) {
                push_sor_hit(distance + skipped, Side, interval.segment);
            }
        }
    }
    return nearest.found();
}

bool All_Sor_Intersections(const Sor& sor, const Ray& ray, IntersectionStack& hits) {
    return Counted(TestRow::Sor, intersect_sor_segments(sor, ray, hits));
}

bool Inside_Sor(const Vector3& point, const Sor& sor) {
    const Vector3 p = To_Shape_Space(point, sor);
    const Array<SorSegment>& segments = sor.spline->segments;
    // Finds the first segment that ends at or above the point, which needs the segments in rising
    // order. With segments from 0 to 1 and 1 to 3, a height of 2 finds the second; a height below
    // 0 finds the first and fails the test of its lower end.
    const auto segment = std::ranges::lower_bound(segments, p.y, {}, &SorSegment::upper_height);
    return Unless_Inverted(sor, segment != segments.end() && p.y >= segment->lower_height &&
                                    squared_distance_from_axis(p) <= segment->radius_squared.at(p.y));
}

Vector3 Sor_Normal(const Sor& sor, const Intersection& hit) {
    const Vector3 p = To_Shape_Space(hit.point, sor);
    if (hit.subpart == BaseDisc) return Scene_Normal({0.0, -1.0, 0.0}, sor);
    if (hit.subpart == CapDisc || squared_distance_from_axis(p) <= least_radius_squared) {
        return Scene_Normal({0.0, 1.0, 0.0}, sor);
    }
    // Half the gradient of x^2 + z^2 less the squared radius. Close to the axis x and z almost
    // vanish, so the branch above settles on +y instead.
    return Scene_Normal({p.x, -0.5 * sor.spline->segments[hit.part].radius_squared.slope_at(p.y), p.z}, sor);
}

// v runs from -1 at the centre of the base, over 0 to 1 up the side, to 2 at the centre of the cap.
UVVector Sor_UV_Coordinates(const Sor& sor, const Intersection& hit) {
    const SorSpline& spline = *sor.spline;
    const Vector3 p = To_Shape_Space(hit.point, sor);
    const double u = Turn_About_Y_Axis(p);
    const double radius_squared = squared_distance_from_axis(p);
    // The divisor is not zero, because a disc this small is never hit.
    if (hit.subpart == BaseDisc) return {u, std::sqrt(radius_squared / spline.base_radius_squared) - 1.0};
    if (hit.subpart == CapDisc) return {u, 2.0 - std::sqrt(radius_squared / spline.cap_radius_squared)};

    const SorSegment& segment = spline.segments[hit.part];
    const double along = (p.y - segment.lower_height) / (segment.upper_height - segment.lower_height);
    // Each segment takes an equal share of v, whatever its height. Halfway up segment 2 of 4, v is
    // (2 + 0.5) / 4 = 0.625.
    return {u, (hit.part + along) / static_cast<double>(spline.segments.size())};
}

void Compute_Sor_BBox(Sor& sor) {
    Set_Local_BBox(sor, Extent_Of(sor.spline->bounds.extent));
}

void check_points(std::span<const UVVector> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first and last points only steer the slopes at the ends, so they need not keep the
        // rising order. The points between them must, as they bound the segments.
        const bool must_rise = i >= 2 && i + 1 < points.size();
        // The slope at a point is taken across its two neighbours, whose heights must therefore
        // differ.
        const bool has_no_slope = i >= 2 && std::abs(points[i].v - points[i - 2].v) < epsilon;
        if (points[i].u < 0.0 || (must_rise && !(points[i].v > points[i - 1].v)) || has_no_slope) {
            Report_Error("Incorrect point in surface of revolution.");
        }
    }
}

// The cubic through the two middle points, with the slopes that their neighbours give it.
SorSegment fit_segment(std::span<const UVVector, 4> p) {
    const double y1 = p[1].v;
    const double y2 = p[2].v;
    // The slope of the squared radius is 2 r r', with r' taken across the two neighbours. The next
    // segment computes the same value at the shared point, so the surface has no crease there.
    const double slope1 = 2.0 * p[1].u * (p[2].u - p[0].u) / (p[2].v - p[0].v);
    const double slope2 = 2.0 * p[2].u * (p[3].u - p[1].u) / (p[3].v - p[1].v);

    // Newton's form, r1^2 + slope1 (y - y1) + bend (y - y1)^2 + twist (y - y1)^2 (y - y2), multiplied out.
    const double mean_slope = (Square(p[2].u) - Square(p[1].u)) / (y2 - y1);
    const double bend = (mean_slope - slope1) / (y2 - y1);
    const double twist = (slope1 + slope2 - 2.0 * mean_slope) / Square(y2 - y1);
    const auto snapped = [](double value) { return std::abs(value) < epsilon ? 0.0 : value; };
    // For radii equal to the heights 0, 1, 2 and 3, the slopes are 2 and 4 and their mean is 3, so
    // bend is 1 and twist 0. The coefficients come to 0, 1, 0, 0, which is the cone r^2 = y^2.
    return {{snapped(twist), snapped(bend - twist * (2.0 * y1 + y2)),
             snapped(slope1 - 2.0 * bend * y1 + twist * y1 * (y1 + 2.0 * y2)),
             snapped(Square(p[1].u) - slope1 * y1 + (bend - twist * y2) * y1 * y1)},
            y1,
            y2};
}

Ring ring_around(const SorSegment& segment, double lower_radius, double upper_radius) {
    ValueRange radii;
    radii.include(lower_radius);
    radii.include(upper_radius);
    const Cubic& profile = segment.radius_squared;
    // Between its ends the profile can bulge or narrow, so the radii at the zeros of its
    // derivative count as well. Without them the ring could be too tight and rays would miss the
    // surface.
    for (const double y : Find_Polynomial_Roots(std::array{3.0 * profile.a, 2.0 * profile.b, profile.c})) {
        if (y < segment.lower_height || y > segment.upper_height) continue;
        // The cubic may dip below zero inside a stretch, where the square root would give NaN.
        radii.include(std::sqrt(std::max(profile.at(y), 0.0)));
    }
    return {radii.min, radii.max, segment.lower_height, segment.upper_height};
}

SorSpline Compute_Sor(std::span<const UVVector> points) {
    SorSpline spline;
    Array<Ring> rings;
    // Four points make one segment between the middle two, so n points make n - 3.
    for (std::size_t i = 0; i + 3 < points.size(); ++i) {
        spline.segments.push_back(fit_segment(points.subspan(i).first<4>()));
        rings.push_back(ring_around(spline.segments.back(), points[i + 1].u, points[i + 2].u));
    }
    spline.bounds = Create_Bounding_Cylinders(rings);
    // The discs belong to the second and the last but one point, where the surface begins and
    // ends.
    spline.base_radius_squared = Square(points[1].u);
    spline.cap_radius_squared = Square(points[points.size() - 2].u);
    return spline;
}

constexpr ShapeMethods<Sor> sor_methods{
    .all_intersections = All_Sor_Intersections,
    .inside = Inside_Sor,
    .normal = Sor_Normal,
    .uv_coordinates = Sor_UV_Coordinates,
    .transform = Transform_Shape<Compute_Sor_BBox>,
};

}  // namespace

constinit const ObjectMethods SorMethods = Make_Methods<sor_methods>();

Owned<Sor> Create_Sor(std::span<const UVVector> points) {
    check_points(points);
    Owned<Sor> sor = Create_Shape<Sor>("surface of revolution", SorMethods, ObjectType::SturmAllowed);
    sor->flags.set(ObjectFlag::Closed);
    sor->spline = Make_Shared<SorSpline>("spline segments of surface of revoluion", Compute_Sor(points));
    // Leaves the shape in place and computes its box, which needs the spline set above.
    Transform_Shape<Compute_Sor_BBox>(*sor, Transform{});
    return sor;
}

}  // namespace corvel
