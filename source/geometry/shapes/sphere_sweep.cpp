/*
 * Turns a list of spheres into spline segments and meets rays with the solid they sweep out. The
 * segments and the bounding box are derived from the modelling spheres and rebuilt when those
 * move. A ray's crossings with the segments and joint spheres are gathered in a list held by the
 * sweep, sorted, rid of those inside the solid and pushed as hits. The next ray overwrites that
 * list, so a sweep handles one ray at a time. Once there is a shape transform, the spheres stay
 * put and later motions go into the transform.
 */
#include "geometry/shapes/sphere_sweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/messages.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

// Where the ray crosses the segments and the spheres at their joints, nearest first.
void collect_crossings(const SphereSweep& sweep, const LocalRay& ray) {
    Array<SweepCrossing>& crossings = sweep.crossings;
    crossings.clear();
    for (const SphereSweepSegment& segment : sweep.segments) {
        intersect_sweep_sphere(segment.coefficients[0], ray.origin, ray.direction, crossings);
    }
    // Each segment gave the sphere at its start, so only the end of the last is missing: n
    // segments have n + 1 joint spheres.
    intersect_sweep_sphere(sweep.segments.back().at(1.0), ray.origin, ray.direction, crossings);
    for (const SphereSweepSegment& segment : sweep.segments) {
        intersect_sweep_segment(segment, ray.origin, ray.direction, crossings);
    }
    // The list is short, and ties must fall the same way on every platform.
    for (auto next = crossings.begin(); next != crossings.end(); ++next) {
        // Moves the crossing behind those of equal or smaller depth: 1, 4, 2 becomes 1, 2, 4.
        std::rotate(std::ranges::upper_bound(crossings.begin(), next, next->depth, {}, &SweepCrossing::depth), next,
                    next + 1);
    }
}

// The parts overlap, so only a crossing into the first of them or out of the last lies on the surface.
void filter_sweep_intersections(Array<SweepCrossing>& crossings, const Vector3& direction) {
    if (crossings.size() <= 2) return;
    // The first crossing is taken as an entry and kept, and the last is kept too. For enter A,
    // enter B, leave A, leave B the count goes 1, 2, 1, and both inner crossings are dropped.
    int parts_entered = 1;
    auto kept = crossings.begin() + 1;
    for (auto crossing = kept; crossing + 1 != crossings.end(); ++crossing) {
        const bool leaving = Dot(crossing->normal, direction) >= 0.0;
        if (parts_entered == (leaving ? 1 : 0)) *kept++ = *crossing;
        parts_entered += leaving ? -1 : 1;
    }
    crossings.erase(kept, crossings.end() - 1);
}

bool All_Sphere_Sweep_Intersections(const SphereSweep& sweep, const Ray& ray, IntersectionStack& hits) {
    const LocalRay local = To_Shape_Space(ray, sweep);
    collect_crossings(sweep, local);
    // Needs the crossings in order of depth, and runs before the near ones are dropped, as its
    // count relies on them too.
    filter_sweep_intersections(sweep.crossings, local.direction);

    bool found = false;
    for (const SweepCrossing& crossing : sweep.crossings) {
        const double depth = local.depth(crossing.depth);
        if (depth <= sweep.tolerance) continue;
        Intersection hit = Make_Hit(sweep, depth, ray.at(depth));
        // The method table has no normal, so the hit must carry its own.
        hit.normal = Scene_Normal(crossing.normal, sweep);
        found |= Push_If_Unclipped(hits, hit);
    }
    return Counted(TestRow::SphereSweep, found);
}

bool Inside_Sphere_Sweep(const Vector3& point, const SphereSweep& sweep) {
    const Vector3 local = To_Shape_Space(point, sweep);
    const auto holds_point = [&](const SphereSweepSegment& segment) { return Inside_Sweep_Segment(segment, local); };
    return Unless_Inverted(sweep, std::ranges::any_of(sweep.segments, holds_point));
}

void Compute_Sphere_Sweep_BBox(SphereSweep& sweep) {
    // A Catmull-Rom curve swings out beyond its spheres; twice their radius is usually room enough.
    const bool overshoots = sweep.interpolation == SweepInterpolation::CatmullRom;
    Extent extent = empty_extent;
    for (const SweepSphere& sphere : sweep.modelling_spheres) {
        const Vector3 reach = Uniform_Vector(std::abs(sphere.radius) * (overshoots ? 2.0 : 1.0));
        extent = Enclosing(extent, Extent{sphere.centre - reach, sphere.centre + reach});
    }
    if (overshoots) {
        for (const SphereSweepSegment& segment : sweep.segments)
            extent = Enclosing(extent, Sweep_Segment_Extent(segment));
    }
    Set_Local_BBox(sweep, extent);
}

void Compute_Sphere_Sweep(SphereSweep& sweep) {
    const std::span<const SweepSphere> spheres = sweep.modelling_spheres;
    // Each segment starts one sphere after the previous: if a segment takes 4 spheres, 6 of them
    // give 3 segments. With 2 the unsigned count would wrap round, which the check in
    // Create_Sphere_Sweep rules out.
    sweep.segments.resize(spheres.size() + 1 - Spheres_Per_Segment(sweep.interpolation));
    for (std::size_t i = 0; i < sweep.segments.size(); ++i) {
        sweep.segments[i] = Make_Sweep_Segment(sweep.interpolation, spheres.subspan(i));
    }
    // Comes last, since the box of a Catmull-Rom sweep also reads the segments.
    Compute_Sphere_Sweep_BBox(sweep);
}

void move_spheres(SphereSweep& sweep, const Transform& transform, double radius_factor) {
    // With a transform set, the spheres are in shape space, where a motion of the scene cannot be
    // applied to them directly.
    if (sweep.transform) return Transform_Shape<Compute_Sphere_Sweep_BBox>(sweep, transform);
    for (SweepSphere& sphere : sweep.modelling_spheres) {
        sphere = {Transform_Point(sphere.centre, transform), sphere.radius * radius_factor};
    }
    Compute_Sphere_Sweep(sweep);
}

void Move_Sphere_Sweep(SphereSweep& sweep, const Vector3&, const Transform& rigid_motion) {
    move_spheres(sweep, rigid_motion, 1.0);
}

void Scale_Sphere_Sweep(SphereSweep& sweep, const Vector3& factors, const Transform& scaling) {
    if (factors != Uniform_Vector(factors.x)) return Transform_Shape<Compute_Sphere_Sweep_BBox>(sweep, scaling);
    // A negative factor mirrors the centres through the matrix; the radii take only its size.
    move_spheres(sweep, scaling, std::abs(factors.x));
}

constexpr ShapeMethods<SphereSweep> sphere_sweep_methods{
    .all_intersections = All_Sphere_Sweep_Intersections,
    .inside = Inside_Sphere_Sweep,
    .translate = Move_Sphere_Sweep,
    .rotate = Move_Sphere_Sweep,
    .scale = Scale_Sphere_Sweep,
    .transform = Transform_Shape<Compute_Sphere_Sweep_BBox>,
};

}  // namespace

constinit const ObjectMethods SphereSweepMethods = Make_Methods<sphere_sweep_methods>();

Owned<SphereSweep> Create_Sphere_Sweep(SweepInterpolation interpolation, Array<SweepSphere> spheres, double tolerance) {
    if (spheres.size() < Spheres_Per_Segment(interpolation)) {
        Report_Error("Sphere sweep with this interpolation must have at least %zu spheres.",
                     Spheres_Per_Segment(interpolation));
    }
    Owned<SphereSweep> sweep = Create_Shape<SphereSweep>("sphere sweep", SphereSweepMethods);
    sweep->interpolation = interpolation;
    sweep->modelling_spheres = std::move(spheres);
    sweep->tolerance = tolerance;
    // Reads the interpolation and the spheres, so both must be set first.
    Compute_Sphere_Sweep(*sweep);
    return sweep;
}

}  // namespace corvel
