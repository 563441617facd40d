/*
 * Intersects rays with a torus by solving a quartic in its local space, and supplies its inside
 * test, normals, texture coordinates and bounding box. All_Torus_Intersections first tests the ray
 * against a ring-shaped cylinder around the torus, which is cheaper than the quartic. It then
 * moves the origin forward by lead_in, solves from there, and adds the skipped distance back
 * before converting roots to scene depths. The same ring also gives the bounding box.
 */
#include "geometry/shapes/torus.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/shape_support.h"
#include "geometry/shapes/bounding_cylinders.h"
#include "math/polynomial.h"

namespace corvel {
namespace {

// Measured in scene depth, after the local distances have been converted.
constexpr double min_depth = 1e-4;
// Given to the solver when the ray starts from its true origin, where a root near zero may be the
// surface it is just leaving.
constexpr double root_at_origin = 1e-4;

bool is_ahead(double distance) {
    return distance > epsilon && distance < max_distance;
}

bool crosses_cap(const LocalRay& ray, const Ring& ring, double height) {
    // The caller must have ruled out a ray with almost no y direction. A crossing within the inner
    // radius goes through the hole and does not count.
    const double distance = (height - ray.origin.y) / ray.direction.y;
    const Vector3 point = ray.at(distance);
    const double radius_squared = Square(point.x) + Square(point.z);
    return is_ahead(distance) && radius_squared >= Square(ring.inner_radius) &&
           radius_squared <= Square(ring.outer_radius);
}

bool crosses_wall(const LocalRay& ray, const Ring& ring, double radius) {
    const Vector3& p = ray.origin;
    const Vector3& d = ray.direction;
    const double a = d.x * d.x + d.z * d.z;
    const double b = p.x * d.x + p.z * d.z;
    const double discriminant = b * b - a * (p.x * p.x + p.z * p.z - Square(radius));
    // A ray almost parallel to the axis has no usable crossing with a wall, and `a` is a divisor
    // below. With b as half the linear term, an origin at x = -3, direction +x and radius 1 give b
    // = -3, discriminant 1 and distances 4 and 2.
    if (a <= epsilon || discriminant < 0.0) return false;

    const auto is_on_wall = [&](double distance) {
        const double height = ray.at(distance).y;
        return is_ahead(distance) && height >= ring.lower_height && height <= ring.upper_height;
    };
    const double root = std::sqrt(discriminant);
    return is_on_wall((root - b) / a) || is_on_wall((-b - root) / a);
}

bool Test_Thick_Cylinder(const LocalRay& ray, const Ring& ring) {
    if (std::abs(ray.direction.y) < epsilon) {
        // The height of a level ray does not change, so it is either outside the ring for good or
        // can enter through the walls alone.
        if (ray.origin.y < ring.lower_height || ray.origin.y > ring.upper_height) return false;
    } else if (crosses_cap(ray, ring, ring.upper_height) || crosses_cap(ray, ring, ring.lower_height)) {
        return true;
    }
    // A ray that starts within the ring is accepted by the place where it leaves.
    return crosses_wall(ray, ring, ring.outer_radius) || crosses_wall(ray, ring, ring.inner_radius);
}

Ring ring_around(const Torus& torus) {
    const double major = torus.major_radius;
    const double minor = torus.minor_radius;
    // If the minor radius is the larger, the hole closes: radii 1 and 3 give an inner radius of 0
    // and an outer one of 4.
    return {std::max(major - minor, 0.0), major + minor, -minor, minor};
}

// (|p|^2 - R^2 - r^2)^2 + 4 R^2 (y^2 - r^2) along the ray.
std::array<double, 5> quartic_along(const Torus& torus, const LocalRay& ray) {
    const double major_squared = Square(torus.major_radius);
    const double minor_squared = Square(torus.minor_radius);
    const double b = Length_Squared(ray.origin) - major_squared - minor_squared;
    const double k = Dot(ray.origin, ray.direction);
    const double py = ray.origin.y;
    const double dy = ray.direction.y;
    // The leading 1 holds only for a direction of unit length, where |p|^2 is t^2 + 2kt +
    // |origin|^2. For radii 2 and 1, an origin at x = -5 and direction +x, b is 20 and k is -5,
    // giving 1, -20, 140, -400, 384 with roots 2, 4, 6 and 8.
    return {1.0, 4.0 * k, 4.0 * k * k + 2.0 * b + 4.0 * major_squared * dy * dy,
            4.0 * k * b + 8.0 * major_squared * py * dy, b * b + 4.0 * major_squared * (py * py - minor_squared)};
}

// How far the ray goes before it can meet the torus: to its closest approach to the centre, less the radius of the
// sphere that holds the torus. The quartic's coefficients grow with the fourth power of the origin's distance and its
// roots lose as many digits, so a far ray is solved from there.
double lead_in(const Torus& torus, const LocalRay& ray) {
    const double to_closest_approach = -Dot(ray.origin, ray.direction);
    // An origin 100 away, aimed at the centre of a torus with radii 2 and 1, skips 97. A ray that
    // starts close by or heads away skips nothing.
    return std::max(to_closest_approach - (torus.major_radius + torus.minor_radius), 0.0);
}

bool All_Torus_Intersections(const Torus& torus, const Ray& ray, IntersectionStack& hits) {
    Count_Test(TestRow::Torus);
    const LocalRay local = To_Shape_Space(ray, *torus.transform);
    if (!Counted(TestRow::TorusBound, Test_Thick_Cylinder(local, ring_around(torus)))) return false;

    const double skipped = lead_in(torus, local);
    const LocalRay near_ray{local.at(skipped), local.direction, local.stretch};
    // A moved origin may lie on the torus where the sphere touches it, and that root is a real hit.
    const double own_surface = skipped > 0.0 ? 0.0 : root_at_origin;
    const Roots roots =
        Find_Polynomial_Roots(quartic_along(torus, near_ray), torus.flags.has(ObjectFlag::Sturm), own_surface);
    if (roots.empty()) return false;
    Count_Success(TestRow::Torus);

    bool found = false;
    for (const double distance : roots.reversed()) {
        const double depth = local.depth(distance + skipped);
        // The |= evaluates its right side for each root, so later hits are still pushed after one
        // has succeeded. A plain || on `found` would lose them.
        found |= depth > min_depth && depth < max_distance && Push_If_Unclipped(hits, torus, ray, depth);
    }
    return found;
}

bool Inside_Torus(const Vector3& point, const Torus& torus) {
    const Vector3 p = To_Shape_Space(point, torus);
    // Negative on the side towards the axis; squaring removes the sign. With radii 2 and 1, the
    // point (2.5, 0.5, 0) gives 0.25 + 0.25, which is inside.
    const double from_circle = std::sqrt(p.x * p.x + p.z * p.z) - torus.major_radius;
    return Unless_Inverted(torus, Square(from_circle) + Square(p.y) <= Square(torus.minor_radius));
}

Vector3 Torus_Normal(const Torus& torus, const Intersection& hit) {
    const Vector3 p = To_Shape_Space(hit.point, torus);
    const double from_axis = std::sqrt(p.x * p.x + p.z * p.z);
    // The normal points from the nearest point of the circle to the hit. On the axis all points of
    // the circle are equally near, so the centre is used and the normal lies along the axis.
    const Vector3 on_circle = from_axis > epsilon ? torus.major_radius * Vector3{p.x, 0.0, p.z} / from_axis : Vector3{};
    return Scene_Normal(p - on_circle, torus);
}

// Taken in the scene and around the z axis, not in the torus's own space: scenes have been textured to suit.
UVVector Torus_UV_Coordinates(const Torus& torus, const Intersection& hit) {
    const auto [x, y, z] = hit.point;
    // Both angles are brought from -pi..pi to 0..1. A hit on the outer rim at y = 0 and positive x
    // has both angles 0 and gets (0.5, 0.5).
    return {1.0 - (std::atan2(y, x) + pi) / two_pi,
            (std::atan2(z, std::sqrt(x * x + y * y) - torus.major_radius) + pi) / two_pi};
}

void Compute_Torus_BBox(Torus& torus) {
    Set_Local_BBox(torus, Extent_Of(ring_around(torus)));
}

constexpr ShapeMethods<Torus> torus_methods{
    .all_intersections = All_Torus_Intersections,
    .inside = Inside_Torus,
    .normal = Torus_Normal,
    .uv_coordinates = Torus_UV_Coordinates,
    .transform = Transform_Shape<Compute_Torus_BBox>,
};

}  // namespace

constinit const ObjectMethods TorusMethods = Make_Methods<torus_methods>();

Owned<Torus> Create_Torus(double major_radius, double minor_radius) {
    Owned<Torus> torus = Create_Shape<Torus>("torus", TorusMethods, ObjectType::SturmAllowed);
    // Negative radii are taken by their size, so the ring's lower height cannot end up above its
    // upper one.
    torus->major_radius = std::abs(major_radius);
    torus->minor_radius = std::abs(minor_radius);
    // The identity leaves the torus in place but computes its bounding box, which needs the radii
    // set above.
    Transform_Shape<Compute_Torus_BBox>(*torus, Transform{});
    return torus;
}

}  // namespace corvel
