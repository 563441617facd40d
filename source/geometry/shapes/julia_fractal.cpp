/*
 * Finds where a ray crosses the surface of an escape-time set by sampling along it, bisecting
 * between neighbouring samples on different sides, and taking the normal from the orbit of the hit
 * point. The tests share one scratch store, fractal.orbit: escape fills it, and the normal is read
 * from what the last call left there. Setup_Julia_Fractal must have chosen the routines, the exit
 * value and the room for the orbit before the first ray or inside test.
 */
#include "geometry/shapes/julia_fractal.h"

#include <algorithm>
#include <cmath>

#include "function/loop_poll.h"
#include "geometry/shape_support.h"
#include "geometry/shapes/sphere.h"

namespace corvel {
namespace {

constexpr double tolerance = 1e-7;
constexpr double hypercomplex_radius = 4.0;
constexpr double largest_quaternion_radius = 2.0;

// Every point beyond this radius escapes.
double escape_radius(const JuliaSet& set) {
    if (set.algebra == FractalAlgebra::Hypercomplex) return hypercomplex_radius;
    // A quaternion parameter of length 0.6 gives a radius of about 1.6; one of length 1.5 is
    // capped at 2.
    return std::min(std::sqrt(Dot(set.parameter, set.parameter)) + 1.0 + tolerance, largest_quaternion_radius);
}

bool in_set(const JuliaFractal& fractal, const Vector3& point) {
    return !fractal.routines->escape(fractal.set, point, fractal.orbit);
}

struct Sample {
    double distance;
    bool inside;
    double step;  // how far on the next sample may be taken
};

// A point that does not escape has no estimate to go by, so set.step applies. An estimate must be
// finite and is raised to at least set.step, which keeps the march moving close to the surface.
Sample sample_at(const JuliaFractal& fractal, const LocalRay& ray, double distance) {
    const JuliaSet& set = fractal.set;
    const std::optional<Orbit> escape = fractal.routines->escape(set, ray.at(distance), fractal.orbit);
    const double step = escape ? fractal.routines->safe_step(set, *escape, ray.direction) : set.step;
    return {distance, !escape, std::isfinite(step) ? std::max(step, set.step) : set.step};
}

// The distance of a point of the set that lies within the tolerance of its surface.
double bisect(const JuliaFractal& fractal, const LocalRay& ray, const Sample& before, const Sample& after) {
    double inside = before.inside ? before.distance : after.distance;
    double outside = before.inside ? after.distance : before.distance;
    // The two samples lie before.step apart, so that is the first gap. A step of 0.01 takes 17
    // halvings to come within the tolerance.
    for (double gap = before.step; gap > tolerance; gap /= 2.0) {
        const double middle = 0.5 * (inside + outside);
        (in_set(fractal, ray.at(middle)) ? inside : outside) = middle;
    }
    return inside;
}

// The orbit is computed afresh because bisection may have tested another point last. A zero
// gradient divides to NaN, and the direction from the centre then stands in.
Vector3 normal_at(const JuliaFractal& fractal, const Vector3& point) {
    fractal.routines->escape(fractal.set, point, fractal.orbit);
    const Vector3 gradient = fractal.routines->normal(fractal.set, fractal.orbit);
    // Long orbits give gradients too large or too small to be squared.
    const Vector3 size = Abs(gradient);
    const Vector3 normal = gradient / std::max({size.x, size.y, size.z});
    return Scene_Normal(Is_Finite(normal) ? normal : point, fractal);
}

bool push_crossings(const JuliaFractal& fractal, const Ray& ray, IntersectionStack& hits) {
    const LocalRay local = To_Shape_Space(ray, fractal);
    // The exit value is the square of the bounding radius, which is the form passed here.
    const auto bound = Intersect_Sphere(local.origin, local.direction, {}, fractal.set.exit_value);
    if (!bound || bound->exit < tolerance) return false;

    // The entry is negative for a ray that starts within the sphere, so the march begins no nearer
    // than the tolerance.
    Sample here = sample_at(fractal, local, std::max(bound->entry, tolerance));
    // Hit points lie just inside the set, so a ray that leaves one needs a nudge to get clear of it.
    if (here.inside) here = sample_at(fractal, local, here.distance + 2.0 * tolerance);

    bool found = false;
    // The second condition ends the march when a step is lost to rounding: at distance 1e9 a step
    // of 1e-8 changes nothing.
    while (here.distance + here.step <= bound->exit && here.distance + here.step > here.distance) {
        // A high `precision` can ask for billions of steps along one ray.
        Poll_In_Loop();
        const Sample next = sample_at(fractal, local, here.distance + here.step);
        if (next.inside != here.inside) {
            const double distance = bisect(fractal, local, here, next);
            Intersection hit = Make_Hit(fractal, local.depth(distance), ray.at(local.depth(distance)));
            hit.normal = normal_at(fractal, local.at(distance));
            found |= Push_If_Unclipped(hits, hit);
            // Samples run outwards, so the first unclipped hit is the nearest; CSG needs the later
            // ones too.
            if (found && !fractal.type.has(ObjectType::CsgMember)) break;
        }
        here = next;
    }
    return found;
}

bool All_Julia_Fractal_Intersections(const JuliaFractal& fractal, const Ray& ray, IntersectionStack& hits) {
    return Counted(TestRow::Fractal, push_crossings(fractal, ray, hits));
}

bool Inside_Julia_Fractal(const Vector3& point, const JuliaFractal& fractal) {
    return in_set(fractal, To_Shape_Space(point, fractal)) != fractal.inverted;
}

void Compute_Julia_Fractal_BBox(JuliaFractal& fractal) {
    const Vector3 reach = Uniform_Vector(escape_radius(fractal.set));
    Set_Local_BBox(fractal, {-reach, reach});
}

// The complement of the set reaches past the bounding box, so the flag must follow `inverted`.
// Inverting twice restores both.
void Invert_Julia_Fractal(JuliaFractal& fractal) {
    fractal.inverted = !fractal.inverted;
    fractal.flags.set(ObjectFlag::InsideBeyondBox, fractal.inverted);
}

constexpr ShapeMethods<JuliaFractal> julia_fractal_methods{
    .all_intersections = All_Julia_Fractal_Intersections,
    .inside = Inside_Julia_Fractal,
    .transform = Transform_Shape<Compute_Julia_Fractal_BBox>,
    .invert = Invert_Julia_Fractal,
};

}  // namespace

constinit const ObjectMethods JuliaFractalMethods = Make_Methods<julia_fractal_methods>();

Owned<JuliaFractal> Create_Julia_Fractal(const JuliaSet& set) {
    Owned<JuliaFractal> fractal = Create_Shape<JuliaFractal>("Fractal Set", JuliaFractalMethods);
    fractal->set = set;
    return fractal;
}

void Setup_Julia_Fractal(JuliaFractal& fractal) {
    JuliaSet& set = fractal.set;
    fractal.routines = set.algebra == FractalAlgebra::Quaternion ? &Quaternion_Routines(set.function_type)
                                                                 : &Hypercomplex_Routines(set.function_type);
    // The bounding sphere in push_crossings and the box below both derive from this radius, so
    // they agree.
    set.exit_value = Square(escape_radius(set));
    fractal.orbit.resize(static_cast<std::size_t>(set.iterations) + 1);
    Compute_Julia_Fractal_BBox(fractal);
}

}  // namespace corvel
