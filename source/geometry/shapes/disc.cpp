/*
 * Intersects rays with a flat ring that lies in the plane z = 0 of its own space, centred on the
 * origin. The radii are kept squared in the disc, while the transform carries position and
 * orientation. The scene normal is stored beside them, so each transform has to update both.
 */
#include "geometry/shapes/disc.h"

#include <cmath>
#include <optional>

#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-3;
constexpr double half_box_thickness = 1e-3;

std::optional<double> depth_of_ring(const Disc& disc, const LocalRay& ray) {
    if (std::abs(ray.direction.z) <= epsilon) return std::nullopt;
    const double distance = -ray.origin.z / ray.direction.z;
    // The limits are checked on the scene depth, not on the local distance, so scaling the disc
    // does not shift them.
    const double depth = ray.depth(distance);
    if (!(depth > min_depth && depth < max_distance)) return std::nullopt;

    const Vector3 point = ray.at(distance);
    const double radius_squared = Square(point.x) + Square(point.y);
    // Both rims belong to the ring, and a hole radius of 0 excludes nothing.
    if (radius_squared < disc.inner_radius_squared || radius_squared > disc.outer_radius_squared) return std::nullopt;
    return depth;
}

bool All_Disc_Intersections(const Disc& disc, const Ray& ray, IntersectionStack& hits) {
    if (disc.flags.has(ObjectFlag::Degenerate)) return false;
    const std::optional<double> depth = depth_of_ring(disc, To_Shape_Space(ray, *disc.transform));
    return Counted(TestRow::Disc, depth.has_value()) && Push_If_Unclipped(hits, disc, ray, *depth);
}

// Inside is the whole half space below the plane, whatever the radii, which is why creation sets
// InsideBeyondBox.
bool Inside_Disc(const Vector3& point, const Disc& disc) {
    return Unless_Inverted(disc, !disc.flags.has(ObjectFlag::Degenerate) && To_Shape_Space(point, disc).z < 0.0);
}

void compute_bbox(Disc& disc) {
    const double radius = std::sqrt(disc.outer_radius_squared);
    const Vector3 reach{radius, radius, half_box_thickness};
    Set_Local_BBox(disc, {-reach, reach});
}

void Transform_Disc(Disc& disc, const Transform& transform) {
    // Transforming a normal can change its length, so it is made a unit vector again.
    disc.normal = Normalised(Transform_Normal(disc.normal, transform));
    Transform_Shape<compute_bbox>(disc, transform);
}

constexpr ShapeMethods<Disc> disc_methods{
    .all_intersections = All_Disc_Intersections,
    .inside = Inside_Disc,
    .normal = Flat_Normal<Disc>,
    .transform = Transform_Disc,
};

}  // namespace

constinit const ObjectMethods DiscMethods = Make_Methods<disc_methods>();

Owned<Disc> Create_Disc(const Vector3& centre, const Vector3& normal, double radius, double hole_radius) {
    Owned<Disc> disc = Create_Shape<Disc>("disc", DiscMethods);
    disc->flags.set(ObjectFlag::InsideBeyondBox);
    disc->flags.set(ObjectFlag::Degenerate, !(Length(normal) > 0.0));
    // A normal of no length falls back to the default one, so a transform can still be built for a
    // degenerate disc.
    disc->normal = Normalised_Or(normal, disc->normal);
    disc->inner_radius_squared = Square(hole_radius);
    disc->outer_radius_squared = Square(radius);
    Transform_Shape<compute_bbox>(*disc, Make_Coordinate_Transform(centre, disc->normal, 1.0, 1.0));
    return disc;
}

}  // namespace corvel
