/*
 * Intersects cones and cylinders in a space where each has one standard form, so radius, length
 * and position live only in the transform and in dist. The creating functions work out that
 * placement from the two ends. A ray is brought into the local space, its wall and cap crossings
 * are cut to the shape's range, and each hit records which face it met. The normal is then chosen
 * by that face.
 */
#include "geometry/shapes/cone.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/messages.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_distance = 1e-6;

enum Face : int { BaseCap = 1, ApexCap, Wall };

bool is_cylinder(const Cone& cone) {
    return cone.flags.has(ObjectFlag::Cylinder);
}

// The squared radius of the cross-section at z, shared by the wall equation, the caps and the
// inside test.
double radius_squared_at(const Cone& cone, double z) {
    return is_cylinder(cone) ? 1.0 : Square(z);
}

// Calls `found` with each distance at which the ray's line meets the endless wall.
void cross_wall(const Cone& cone, const LocalRay& ray, const auto& found) {
    const Vector3& p = ray.origin;
    const Vector3& d = ray.direction;
    const bool tapers = !is_cylinder(cone);
    // Solves a k^2 + 2 b k + c = 0. For a cylinder with p.x = -3, d.x = 1 and the rest 0, the
    // values 1, -3 and 8 give a discriminant of 1 and distances 4 and 2.
    const double a = d.x * d.x + d.y * d.y - (tapers ? d.z * d.z : 0.0);
    const double b = p.x * d.x + p.y * d.y - (tapers ? p.z * d.z : 0.0);
    const double c = p.x * p.x + p.y * p.y - radius_squared_at(cone, p.z);

    if (std::abs(a) < epsilon) {
        // Parallel to a line on the wall, which still leaves a cone one crossing.
        if (tapers && std::abs(b) > epsilon) found(-c / (2.0 * b));
    } else if (const double discriminant = b * b - a * c; discriminant >= 0.0) {
        // The sign only decides which of the two crossings is reported first.
        const double root = tapers ? -std::sqrt(discriminant) : std::sqrt(discriminant);
        found((-b + root) / a);
        found((-b - root) / a);
    }
}

bool All_Cone_Intersections(const Cone& cone, const Ray& ray, IntersectionStack& hits) {
    if (cone.flags.has(ObjectFlag::Degenerate)) return false;
    const LocalRay local = To_Shape_Space(ray, *cone.transform);

    bool crossed = false;
    bool pushed = false;
    // The limits apply to the local distance, which is converted to a depth on the scene ray only
    // when pushed. A crossing counts for the statistics even if clipping then rejects it, but only
    // pushed hits make the result true.
    const auto offer = [&](double distance, Face face) {
        if (!(distance > min_distance && distance < max_distance)) return;
        crossed = true;
        pushed |= Push_If_Unclipped(hits, cone, ray, local.depth(distance), face);
    };
    const auto cross_cap = [&](double z, Face face) {
        // Divides by the z direction, so the caller must first rule out rays parallel to the caps.
        const double distance = (z - local.origin.z) / local.direction.z;
        const Vector3 point = local.at(distance);
        if (Square(point.x) + Square(point.y) <= radius_squared_at(cone, z)) offer(distance, face);
    };

    cross_wall(cone, local, [&](double distance) {
        const double z = local.at(distance).z;
        // The equation describes a double cone, so this also drops crossings on the mirrored half,
        // except for the part that a negative dist includes.
        if (z >= cone.dist && z <= 1.0) offer(distance, Wall);
    });
    if (cone.flags.has(ObjectFlag::Closed) && std::abs(local.direction.z) > epsilon) {
        cross_cap(1.0, ApexCap);
        cross_cap(cone.dist, BaseCap);
    }
    Counted(TestRow::Cone, crossed);
    return pushed;
}

// An open shape's inside reaches a little beyond its surface, a closed one's stays a little within.
bool Inside_Cone(const Vector3& point, const Cone& cone) {
    const Vector3 p = To_Shape_Space(point, cone);
    const double margin = cone.flags.has(ObjectFlag::Closed) ? -epsilon : epsilon;
    return Unless_Inverted(cone, !cone.flags.has(ObjectFlag::Degenerate) &&
                                     Square(p.x) + Square(p.y) <= radius_squared_at(cone, p.z) + margin &&
                                     p.z >= cone.dist - margin && p.z <= 1.0 + margin);
}

Vector3 Cone_Normal(const Cone& cone, const Intersection& hit) {
    if (hit.part != Wall) return Scene_Normal({0.0, 0.0, hit.part == ApexCap ? 1.0 : -1.0}, cone);

    const Vector3 p = To_Shape_Space(hit.point, cone);
    if (is_cylinder(cone)) return Scene_Normal({p.x, p.y, 0.0}, cone);
    // The wall normal is half the gradient of x^2 + y^2 - z^2, which vanishes at the tip, so a
    // fixed direction down the axis stands in there.
    const bool at_tip = Length_Squared(p) < Square(epsilon);
    return Scene_Normal(at_tip ? Vector3{0.0, 0.0, -1.0} : Vector3{p.x, p.y, -p.z}, cone);
}

void Compute_Cone_BBox(Cone& cone) {
    // A negative radius puts the base beyond the tip, where it may be the wider end.
    const double radius = std::max(1.0, std::abs(cone.dist));
    Set_Local_BBox(cone, {{-radius, -radius, std::min(cone.dist, 1.0)}, {radius, radius, std::max(cone.dist, 1.0)}});
}

// The origin is where local z = 0 lands: a cone's tip or a cylinder's base. The radius is the one
// at z = 1, and the length is the scene distance from z = 0 to z = 1. The axis must be a unit
// vector.
Owned<Cone> place_cone(const Vector3& origin, const Vector3& axis, double radius, double length, double dist) {
    Owned<Cone> cone = Create_Shape<Cone>("cone", ConeMethods);
    cone->flags.set(ObjectFlag::Closed);
    cone->flags.set(ObjectFlag::Degenerate, radius == 0.0);
    cone->dist = radius == 0.0 ? 0.0 : dist;
    Transform_Shape<Compute_Cone_BBox>(*cone, Make_Coordinate_Transform(origin, axis, radius, length));
    return cone;
}

constexpr ShapeMethods<Cone> cone_methods{
    .all_intersections = All_Cone_Intersections,
    .inside = Inside_Cone,
    .normal = Cone_Normal,
    .transform = Transform_Shape<Compute_Cone_BBox>,
};

}  // namespace

constinit const ObjectMethods ConeMethods = Make_Methods<cone_methods>();

Owned<Cone> Create_Cone(Vector3 apex, double apex_radius, Vector3 base, double base_radius) {
    // Nearly equal radii would put the tip extremely far away, as the difference is divided by
    // below.
    if (std::abs(apex_radius - base_radius) < epsilon) return Create_Cylinder(apex, base, apex_radius);
    // The wider end has to be the apex, because the local cone has its full radius at z = 1.
    if (apex_radius < base_radius) {
        std::swap(apex, base);
        std::swap(apex_radius, base_radius);
    }

    const double length = Distance(apex, base);
    if (length < epsilon) Report_Error("Degenerate cone/cylinder.");
    const Vector3 axis = (apex - base) / length;
    // By similar triangles: length 4 with radii 3 and 1 puts the tip 4 * 1 / 2 = 2 beyond the base
    // and 6 from the apex, so dist is 1/3. A base radius of 0 gives dist 0, a pointed cone.
    const double tip_to_base = length * base_radius / (apex_radius - base_radius);
    const double tip_to_apex = tip_to_base + length;
    return place_cone(base - tip_to_base * axis, axis, apex_radius, tip_to_apex, tip_to_base / tip_to_apex);
}

Owned<Cone> Create_Cylinder(const Vector3& apex, const Vector3& base, double radius) {
    const double length = Distance(apex, base);
    if (length < epsilon) Report_Error("Degenerate cylinder, base point = apex point.");
    Owned<Cone> cylinder = place_cone(base, (apex - base) / length, radius, length, 0.0);
    // Setting the flag after placement is harmless to the bounding box, which depends on dist
    // alone.
    cylinder->flags.set(ObjectFlag::Cylinder);
    return cylinder;
}

}  // namespace corvel
