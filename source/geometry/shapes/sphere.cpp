/*
 * Meets rays with spheres, tests points against them and finds normals and surface coordinates,
 * through two method tables. A new sphere uses the first, with its centre and radius in scene
 * space, where translations, rotations and even scalings change them directly. An uneven scaling
 * or a general transform switches it to the second: centre and radius then stay in shape space,
 * and rays and points are brought there. Both tables rest on the same crossing test, and whatever
 * changes the centre or radius must recompute the bounding box.
 */
#include "geometry/shapes/sphere.h"

#include <cmath>

#include "geometry/shape_support.h"

namespace corvel {
namespace {

// Keeps a ray that starts on the surface from meeting it again at its own origin.
constexpr double min_depth = 1e-6;

bool in_depth_range(double distance) {
    return distance > min_depth && distance < max_distance;
}

bool All_Sphere_Intersections(const Sphere& sphere, const Ray& ray, IntersectionStack& hits) {
    const auto crossing = Intersect_Sphere(ray.origin, ray.direction, sphere.centre, Square(sphere.radius));
    if (!crossing) return false;

    bool found = false;
    for (const double depth : {crossing->entry, crossing->exit}) {
        // From the centre of a sphere of radius 2 the depths are -2 and 2, and only the second
        // passes. The right side is evaluated even when a hit was already found, so the exit
        // follows the entry.
        found |= in_depth_range(depth) && Push_If_Unclipped(hits, sphere, ray, depth);
    }
    return found;
}

bool All_Ellipsoid_Intersections(const Sphere& sphere, const Ray& ray, IntersectionStack& hits) {
    const LocalRay local = To_Shape_Space(ray, *sphere.transform);
    const auto crossing = Intersect_Sphere(local.origin, local.direction, sphere.centre, Square(sphere.radius));
    if (!crossing) return false;

    bool found = false;
    for (const double distance : {crossing->entry, crossing->exit}) {
        if (!in_depth_range(distance)) continue;
        const Vector3 point = Transform_Point(local.at(distance), *sphere.transform);
        found |= Push_If_Unclipped(hits, Make_Hit(sphere, local.depth(distance), point));
    }
    return found;
}

// A point on the surface is inside neither the sphere nor its inverse.
bool Inside_Sphere(const Vector3& point, const Sphere& sphere) {
    const double distance_squared = Length_Squared(sphere.centre - point);
    return sphere.flags.has(ObjectFlag::Inverse) ? distance_squared > Square(sphere.radius)
                                                 : distance_squared < Square(sphere.radius);
}

bool Inside_Ellipsoid(const Vector3& point, const Sphere& sphere) {
    return Inside_Sphere(To_Shape_Space(point, sphere), sphere);
}

Vector3 Sphere_Normal(const Sphere& sphere, const Intersection& hit) {
    // The offset is as long as the radius, so the division alone gives unit length; a negative
    // radius turns the normal inwards.
    return (hit.point - sphere.centre) / sphere.radius;
}

Vector3 Ellipsoid_Normal(const Sphere& sphere, const Intersection& hit) {
    return Scene_Normal(To_Shape_Space(hit.point, sphere) - sphere.centre, sphere);
}

// From the centre to the point, as it was before the sphere was moved. A plain sphere has forgotten its rotations, so
// they are undone through the accumulated transform.
Vector3 original_offset(const Sphere& sphere, const Vector3& point) {
    if (!sphere.accumulated_transform) return point - sphere.centre;
    // An ellipsoid's centre lies in shape space and must reach the scene first. Taking the
    // difference of the two undone points then cancels any translation.
    const Vector3 centre = sphere.transform ? Transform_Point(sphere.centre, *sphere.transform) : sphere.centre;
    return Inverse_Transform_Point(point, *sphere.accumulated_transform) -
           Inverse_Transform_Point(centre, *sphere.accumulated_transform);
}

// u runs once around the y axis from +x, v from the south pole to the north pole.
UVVector Sphere_UV_Coordinates(const Sphere& sphere, const Intersection& hit) {
    const Vector3 offset = original_offset(sphere, hit.point);
    if (Length(offset) == 0.0) return hit.uv;

    const Vector3 direction = Normalised(offset);
    // The arcsine runs from -pi/2 to pi/2, so v is 0 at y = -1, 0.5 at the equator and 1 at y = 1.
    return {Turn_About_Y_Axis(direction), Safe_Asin(direction.y) / pi + 0.5};
}

void Compute_Sphere_BBox(Sphere& sphere) {
    const Vector3 reach = Uniform_Vector(std::abs(sphere.radius));
    Set_Local_BBox(sphere, {sphere.centre - reach, sphere.centre + reach});
}

void Transform_Sphere(Sphere& sphere, const Transform& transform) {
    // The plain intersection, inside and normal methods ignore the shape transform, so the table
    // must change along with it.
    sphere.methods = &EllipsoidMethods;
    Transform_Shape<Compute_Sphere_BBox>(sphere, transform);
}

void Translate_Sphere(Sphere& sphere, const Vector3& offset, const Transform&) {
    sphere.centre += offset;
    Compute_Sphere_BBox(sphere);
}

void Rotate_Sphere(Sphere& sphere, const Vector3&, const Transform& rotation) {
    sphere.centre = Transform_Point(sphere.centre, rotation);
    Compute_Sphere_BBox(sphere);
}

void Scale_Sphere(Sphere& sphere, const Vector3& factors, const Transform& scaling) {
    if (factors != Uniform_Vector(factors.x)) return Transform_Sphere(sphere, scaling);
    // A factor of -2 takes centre (1, 0, 0) to (-2, 0, 0) and radius 3 to 6: the sign mirrors the
    // centre but must not reach the radius.
    sphere.centre *= factors.x;
    sphere.radius *= std::abs(factors.x);
    Compute_Sphere_BBox(sphere);
}

constexpr ShapeMethods<Sphere> sphere_methods{
    .all_intersections = All_Sphere_Intersections,
    .inside = Inside_Sphere,
    .normal = Sphere_Normal,
    .uv_coordinates = Sphere_UV_Coordinates,
    .translate = Translate_Sphere,
    .rotate = Rotate_Sphere,
    .scale = Scale_Sphere,
    .transform = Transform_Sphere,
};

constexpr ShapeMethods<Sphere> ellipsoid_methods{
    .all_intersections = All_Ellipsoid_Intersections,
    .inside = Inside_Ellipsoid,
    .normal = Ellipsoid_Normal,
    .uv_coordinates = Sphere_UV_Coordinates,
    .transform = Transform_Shape<Compute_Sphere_BBox>,
};

}  // namespace

constinit const ObjectMethods SphereMethods = Make_Methods<sphere_methods>();
constinit const ObjectMethods EllipsoidMethods = Make_Methods<ellipsoid_methods>();

Owned<Sphere> Create_Sphere(const Vector3& centre, double radius) {
    Owned<Sphere> sphere = Create_Shape<Sphere>("sphere", SphereMethods);
    sphere->centre = centre;
    sphere->radius = radius;
    Compute_Sphere_BBox(*sphere);
    return sphere;
}

std::optional<SphereCrossing> Sphere_Crossing(const Vector3& origin, const Vector3& direction, const Vector3& centre,
                                              double radius_squared) {
    const Vector3 to_centre = centre - origin;
    const double centre_distance_squared = Length_Squared(to_centre);
    const double closest_approach = Dot(to_centre, direction);
    // From outside, a centre behind or abreast means no crossing ahead; from inside there is an
    // exit whichever way the ray points.
    if (centre_distance_squared >= radius_squared && closest_approach < epsilon) return std::nullopt;

    // By Pythagoras: from 5 units away, straight at a sphere of radius 3, this is 25 + (9 - 25) =
    // 9, so the half chord is 3, the entry 2 and the exit 8.
    const double half_chord_squared = Square(closest_approach) + (radius_squared - centre_distance_squared);
    // Negated so that a NaN counts as a miss, as does a ray that barely grazes.
    if (!(half_chord_squared > epsilon)) return std::nullopt;

    const double half_chord = std::sqrt(half_chord_squared);
    return SphereCrossing{closest_approach - half_chord, closest_approach + half_chord};
}

std::optional<SphereCrossing> Intersect_Sphere(const Vector3& origin, const Vector3& direction, const Vector3& centre,
                                               double radius_squared) {
    const auto crossing = Sphere_Crossing(origin, direction, centre, radius_squared);
    Counted(TestRow::Sphere, crossing.has_value());
    return crossing;
}

}  // namespace corvel
