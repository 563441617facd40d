/*
 * Meets rays with a half-space and keeps its equation current as the object is moved. While
 * `plane.transform` is null, translating, rotating and scaling are worked straight into `normal`
 * and `distance`; once it is set, they all go through `Transform_Plane`. Ray tests and the inside
 * test therefore take rays and points into shape space first, and `scene_normal` serves both cases
 * for shading and for the limits.
 */
#include "geometry/shapes/plane.h"

#include <cmath>

#include "base/messages.h"
#include "geometry/csg.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-6;

bool All_Plane_Intersections(const Plane& plane, const Ray& ray, IntersectionStack& hits) {
    Count_Test(TestRow::Plane);
    const Vector3 direction = Direction_In_Shape_Space(ray, plane);
    const double approach = Dot(plane.normal, direction);
    // A ray almost parallel to the plane counts as a miss, even if it lies in it; this also keeps
    // the division below away from zero.
    if (std::abs(approach) < epsilon) return false;

    // Solves normal . (origin + t direction) + distance = 0 for t. For the plane y = 1 (distance
    // -1), an origin at y = 3 and a direction of -1 in y, this is -(3 - 1) / -1 = 2.
    const double depth = -(Dot(plane.normal, To_Shape_Space(ray.origin, plane)) + plane.distance) / approach;
    if (!(depth >= min_depth && depth <= max_distance)) return false;

    Count_Success(TestRow::Plane);
    return Push_If_Unclipped(hits, plane, ray, depth);
}

bool Inside_Plane(const Vector3& point, const Plane& plane) {
    return Dot(plane.normal, To_Shape_Space(point, plane)) + plane.distance < epsilon;
}

Vector3 scene_normal(const Plane& plane) {
    return plane.transform ? Scene_Normal(plane.normal, plane) : plane.normal;
}

Vector3 Plane_Normal(const Plane& plane, const Intersection&) {
    return scene_normal(plane);
}

void Transform_Plane(Plane& plane, const Transform& transform) {
    Transform_Shape<Compute_Infinite_BBox>(plane, transform);
}

void Translate_Plane(Plane& plane, const Vector3& offset, const Transform& translation) {
    if (plane.transform) return Transform_Plane(plane, translation);
    // Replacing p by p - offset changes only the constant: y = 1 has distance -1, and a move by 2
    // in y makes it -3, so y = 3.
    plane.distance -= Dot(plane.normal, offset);
    Compute_Infinite_BBox(plane);
}

void Rotate_Plane(Plane& plane, const Vector3&, const Transform& rotation) {
    if (plane.transform) return Transform_Plane(plane, rotation);
    plane.normal = Transform_Direction(plane.normal, rotation);
    Compute_Infinite_BBox(plane);
}

void Scale_Plane(Plane& plane, const Vector3& factors, const Transform& scaling) {
    if (plane.transform) return Transform_Plane(plane, scaling);
    // A normal scales by the inverse factors. Both parts are then divided by its new length, to
    // keep it a unit vector: y = 1 scaled by 2 in y gives length 0.5 and distance -2.
    const Vector3 normal = plane.normal / factors;
    plane.normal = Normalised(normal);
    plane.distance /= Length(normal);
    Compute_Infinite_BBox(plane);
}

// The inverse flag stays clear, so that an inverted plane still limits the box of an intersection.
void Invert_Plane(Plane& plane) {
    plane.normal = -plane.normal;
    plane.distance = -plane.distance;
}

constexpr ShapeMethods<Plane> plane_methods{
    .all_intersections = All_Plane_Intersections,
    .inside = Inside_Plane,
    .normal = Plane_Normal,
    .translate = Translate_Plane,
    .rotate = Rotate_Plane,
    .scale = Scale_Plane,
    .transform = Transform_Plane,
    .invert = Invert_Plane,
};

}  // namespace

constinit const ObjectMethods PlaneMethods = Make_Methods<plane_methods>();

Owned<Plane> Create_Plane(const Vector3& normal, double offset) {
    if (Length(normal) < epsilon) Report_Error("Degenerate plane normal.");
    Owned<Plane> plane = Create_Shape<Plane>("plane", PlaneMethods);
    plane->normal = Normalised(normal);
    plane->distance = -offset;
    return plane;
}

Extent Compute_Plane_Limits(const Plane& plane) {
    const Vector3 normal = scene_normal(plane);
    // With a transform, a point of the plane is carried into the scene and measured along the
    // scene normal.
    const double offset = plane.transform
                              ? Dot(normal, Transform_Point(-plane.distance * plane.normal, *plane.transform))
                              : -plane.distance;

    Extent limits = Extent_Of(BoundingBox{});
    for (const Axis axis : all_axes) {
        if (std::abs(1.0 - normal[axis]) < epsilon) limits.upper[axis] = offset;
        // Facing down the axis, -p < offset means p > -offset, hence the changed sign.
        if (std::abs(1.0 + normal[axis]) < epsilon) limits.lower[axis] = -offset;
    }
    return limits;
}

void Compute_Infinite_BBox(SceneObject& shape) {
    const bool is_confined = !shape.clips.empty() && Box_Holds_Inside(*shape.clips.front());
    shape.bbox = is_confined ? shape.clips.front()->bbox : BoundingBox{};
}

}  // namespace corvel
