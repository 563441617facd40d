/*
 * Intersects a ray with a surface of revolution by solving, for one profile segment at a time, for
 * the parameter t at which the ray's distance from the axis equals the profile's radius. Bounding
 * cylinders pick the segments worth solving, and the ray's climb decides the method. A hit carries
 * its segment number and t, from which the normal and the UV coordinates are worked out later.
 * Create_Lathe builds the profile, the cylinders and the box in that order, each from the one
 * before.
 */
#include "geometry/shapes/lathe.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/shape_support.h"
#include "math/bracketed_roots.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-4;

// A ray that climbs less than this enters and leaves at almost the same t, and the general solver loses such pairs.
constexpr double least_steep_climb = 0.3;

// One ray against the segments of one lathe. Along the ray the squared distance from the axis is a s^2 + 2 b s + c;
// each method calls `found(t, s)` for every crossing.
class SegmentSolver {
public:
    SegmentSolver(const Lathe& lathe, const LocalRay& ray)
        : profile_(lathe.spline->profile),
          sturm_(lathe.flags.has(ObjectFlag::Sturm)),
          height_(ray.origin.y),
          climb_(ray.direction.y),
          a_(Square(ray.direction.x) + Square(ray.direction.z)),
          b_(ray.origin.x * ray.direction.x + ray.origin.z * ray.direction.z),
          c_(Square(ray.origin.x) + Square(ray.origin.z)),
          miss_(Square(ray.origin.x * ray.direction.z - ray.origin.z * ray.direction.x)) {}

    // The cases differ in what they may divide by. A climb of 0.5 gets the distance from the
    // height, one of 0.1 from the radius, and a climb of 0 leaves no height to solve for, so the
    // ray meets whole circles at its own level.
    void solve(const OutlineSegment& segment, const auto& found) const {
        if (std::abs(climb_) >= least_steep_climb) return solve_steep(segment, found);
        if (std::abs(climb_) > epsilon) return solve_shallow(segment, found);
        solve_level(segment, found);
    }

private:
    using Equation = std::array<double, 7>;

    // a w^2 + 2 b climb w + climb^2 (c - r^2) in t, where w is the profile's height above the ray's origin.
    Equation equation_of(const OutlineSegment& segment) const {
        // Coefficients run from the highest power down, so back() is the constant term. The
        // equation comes from putting s = w / climb into a s^2 + 2 b s + c = r^2 and multiplying
        // by climb^2.
        const std::array r = segment.u.coefficients();
        std::array w = segment.v.coefficients();
        w.back() -= height_;

        Equation equation{};
        // The leading coefficients of a lower-degree spline are zero and are skipped. Entry i
        // stands for power 3 - i, so a product lands at i + j in an equation of degree six, and a
        // term linear in w at i + 3. A straight segment starts at i = 2 and fills just the last
        // three entries.
        for (std::size_t i = 3 - Spline_Degree(profile_.spline); i < w.size(); ++i) {
            for (std::size_t j = 0; j < w.size(); ++j)
                equation[i + j] += a_ * w[i] * w[j] - Square(climb_) * r[i] * r[j];
            equation[i + 3] += 2.0 * b_ * climb_ * w[i];
        }
        equation.back() += Square(climb_) * c_;
        return equation;
    }

    std::span<const double> used_part(const Equation& equation) const {
        // The solver must not see leading zeros: a quadratic spline leaves five coefficients, a
        // cubic one seven.
        return std::span(equation).last(2 * Spline_Degree(profile_.spline) + 1);
    }

    // The ray is at this radius where a s + b is plus or minus the root of the result.
    double chord_squared(double radius) const { return a_ * Square(radius) - miss_; }

    void solve_steep(const OutlineSegment& segment, const auto& found) const {
        const Roots roots = Find_Polynomial_Roots(used_part(equation_of(segment)), sturm_);
        // Roots outside the segment belong to the extended polynomial, not to the profile, and are
        // dropped.
        for (const double t : roots.reversed()) {
            if (Is_On_Segment(t)) found(t, (segment.v.at(t) - height_) / climb_);
        }
    }

    // The expanded equation only separates the roots. They are refined on its factored form, which does not cancel,
    // and the distance comes from the radius, since the height hardly depends on it.
    void solve_shallow(const OutlineSegment& segment, const auto& found) const {
        // Multiplying the equation by a completes the square: lead^2 - climb^2 (a r^2 - miss). The
        // roots stay the same as long as a is not zero, which holds for a ray this flat.
        const auto lead = [&](double t) { return a_ * (segment.v.at(t) - height_) + b_ * climb_; };
        const auto factored = [&](double t) {
            const double r = segment.u.at(t);
            return ValueAndSlope{
                Square(lead(t)) - Square(climb_) * chord_squared(r),
                2.0 * a_ * (lead(t) * segment.v.slope_at(t) - Square(climb_) * r * segment.u.slope_at(t))};
        };
        // Between neighbouring turning points the function only rises or only falls, so each
        // stretch holds at most one root.
        const Roots turning_points = Turning_Points_In_Unit_Interval(used_part(equation_of(segment)));
        for (const double t : Roots_In_Unit_Interval(factored, turning_points)) {
            // Rounding can make the square slightly negative where the ray grazes the circle; zero
            // then gives the point of touch.
            const double chord = std::sqrt(std::max(chord_squared(segment.u.at(t)), 0.0));
            // Since a s + b equals lead / climb, the signs of the two tell which side of the
            // circle was met. A lead of 0.2 with a climb of -0.1 picks the negative root, the
            // earlier one.
            found(t, (std::copysign(chord, lead(t) * climb_) - b_) / a_);
        }
    }

    void solve_level(const OutlineSegment& segment, const auto& found) const {
        for (const double t : Level_Crossings(profile_, segment, height_)) {
            // With a = 1, b = 3 and a miss of 16, radius 5 leaves 9 and gives distances -6 and 0.
            // Radius 3 leaves -7: the ray passes outside that circle.
            const double squared = chord_squared(segment.u.at(t));
            if (squared < 0.0) continue;
            found(t, (-std::sqrt(squared) - b_) / a_);
            found(t, (std::sqrt(squared) - b_) / a_);
        }
    }

    const Outline& profile_;
    bool sturm_;
    double height_;
    double climb_;
    double a_;
    double b_;
    double c_;
    // Computed as the square of a cross product, which avoids subtracting two large numbers. For
    // origin x = 3, z = 4 and direction x = 1 it is 16, the same as 25 - 9.
    double miss_;  // a c - b^2
};

bool intersect_lathe_segments(const Lathe& lathe, const Ray& ray, IntersectionStack& hits) {
    // The transform is dereferenced directly, so a lathe needs one before its first ray, even if
    // the scene never moves it.
    const LocalRay local = To_Shape_Space(ray, *lathe.transform);
    const auto intervals = Intersect_Bounding_Cylinders(lathe.spline->bounds, local.origin, local.direction);
    if (!Counted(TestRow::LatheBound, !intervals.empty())) return false;

    const SegmentSolver solver(lathe, local);
    NearestDistance nearest(lathe);
    for (const RingInterval& interval : intervals) {
        // Leaving the loop drops the remaining intervals as well, which relies on their coming in
        // order of entry. Both distances are in the lathe's own space, unlike the depth.
        if (nearest.hides(interval.entry_distance)) break;
        solver.solve(lathe.spline->profile.segments[interval.segment], [&](double t, double distance) {
            const double depth = local.depth(distance);
            // Written as a negation so that a NaN depth is rejected too.
            if (!(depth > min_depth && depth < max_distance)) return;
            Intersection hit = Make_Hit(lathe, depth, ray.at(depth));
            hit.part = static_cast<int>(interval.segment);
            hit.parameter = t;
            // A clipped hit is not noted, or it would hide visible ones behind it.
            if (Push_If_Unclipped(hits, hit)) nearest.note(distance);
        });
    }
    return nearest.found();
}

bool All_Lathe_Intersections(const Lathe& lathe, const Ray& ray, IntersectionStack& hits) {
    return Counted(TestRow::Lathe, intersect_lathe_segments(lathe, ray, hits));
}

bool is_within_profile(const Outline& profile, double radius, double height) {
    const bool odd = Has_Odd_Crossings(profile, {radius, height});
    if (profile.u_range.min >= -radius) return odd;

    // Where the profile strays across the axis, the crossings beyond -radius enclose the point as well.
    const bool odd_in_all = Has_Odd_Crossings(profile, {profile.u_range.min, height});
    // Crossings below -radius are all crossings less those from -radius up, and for parity the
    // subtraction is `!=`. With crossings at -2 and 1 and a radius of 1.5, none lie beyond 1.5 but
    // one lies below -1.5, so the point is inside.
    return odd != (odd_in_all != Has_Odd_Crossings(profile, {-radius, height}));
}

bool Inside_Lathe(const Vector3& point, const Lathe& lathe) {
    const Vector3 p = To_Shape_Space(point, lathe);
    const double radius = std::sqrt(Square(p.x) + Square(p.z));
    const Ring& extent = lathe.spline->bounds.extent;
    return Unless_Inverted(lathe, p.y >= extent.lower_height && p.y <= extent.upper_height &&
                                      radius >= extent.inner_radius && radius <= extent.outer_radius &&
                                      is_within_profile(lathe.spline->profile, radius, p.y));
}

Vector3 Lathe_Normal(const Lathe& lathe, const Intersection& hit) {
    const Vector3 p = To_Shape_Space(hit.point, lathe);
    const double radius_squared = Square(p.x) + Square(p.z);
    // On the axis there is no outward direction, so the normal is taken as vertical.
    if (radius_squared <= epsilon) return Scene_Normal({0.0, 1.0, 0.0}, lathe);

    const OutlineSegment& segment = lathe.spline->profile.segments[hit.part];
    // The radius takes the profile's sign, since a point swept from a negative radius lies
    // opposite. Scaling the normal by the radius saves a division; an upright profile gives (x, 0,
    // z).
    const double radius = std::copysign(std::sqrt(radius_squared), segment.u.at(hit.parameter));
    const double rise = segment.v.slope_at(hit.parameter);
    return Scene_Normal({p.x * rise, -segment.u.slope_at(hit.parameter) * radius, p.z * rise}, lathe);
}

UVVector Lathe_UV_Coordinates(const Lathe& lathe, const Intersection& hit) {
    // Segments share the range equally: t = 0.5 on segment 2 of 4 gives 0.625.
    const double along = (hit.part + hit.parameter) / static_cast<double>(lathe.spline->profile.segments.size());
    return {Turn_About_Y_Axis(To_Shape_Space(hit.point, lathe)), std::clamp(along, 0.0, 1.0)};
}

void Compute_Lathe_BBox(Lathe& lathe) {
    Set_Local_BBox(lathe, Extent_Of(lathe.spline->bounds.extent));
}

// A negative radius sweeps the same circle as a positive one.
Ring ring_around(const OutlineSegment& segment) {
    const ValueRange& radii = segment.u_range;
    // Radii from -3 to -1 give the ring 1 to 3. Radii from -3 to 1 cross the axis and give 0 to 3.
    return {std::max({radii.min, -radii.max, 0.0}), std::max(radii.max, -radii.min), segment.v_range.min,
            segment.v_range.max};
}

constexpr ShapeMethods<Lathe> lathe_methods{
    .all_intersections = All_Lathe_Intersections,
    .inside = Inside_Lathe,
    .normal = Lathe_Normal,
    .uv_coordinates = Lathe_UV_Coordinates,
    .transform = Transform_Shape<Compute_Lathe_BBox>,
};

}  // namespace

constinit const ObjectMethods LatheMethods = Make_Methods<lathe_methods>();

Owned<Lathe> Create_Lathe(OutlineSpline spline, std::span<const UVVector> points) {
    Array<std::size_t> first_points;
    const std::size_t step = spline == OutlineSpline::Bezier ? 4 : 1;
    // Bezier segments have four points of their own, while the others overlap and advance by one.
    // Five points make four linear segments or two cubic ones.
    for (std::size_t i = 0; i + Spline_Degree(spline) < points.size(); i += step) first_points.push_back(i);

    Owned<Lathe> lathe = Create_Shape<Lathe>("lathe", LatheMethods, ObjectType::SturmAllowed);
    lathe->spline = Make_Shared<LatheSpline>("spline segments of lathe");
    lathe->spline->profile = Make_Outline(spline, points, first_points);

    Array<Ring> rings;
    // Rings keep the order of the segments, because an interval's segment number indexes the
    // profile directly.
    for (const OutlineSegment& segment : lathe->spline->profile.segments) rings.push_back(ring_around(segment));
    lathe->spline->bounds = Create_Bounding_Cylinders(rings);
    Transform_Shape<Compute_Lathe_BBox>(*lathe, Transform{});
    return lathe;
}

}  // namespace corvel
