/*
 * Evaluates single field elements: the stretch of a ray within one, its field as a quartic along
 * the ray or as a value at a point, its normal, and its bounds. Points and rays are first carried
 * through the inverse transform and measured from the element's centre, where spheres, ellipsoids
 * and caps are all round. The field depends only on the squared distance from the core, which is
 * the axis for a cylinder's body and the centre for the rest. Ray intervals and bounds come back
 * in blob units.
 */
#include "geometry/shapes/blob_element.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"

namespace corvel {
namespace {

using enum BlobElementKind;

// A ray in the element's space, from the element's centre, with a unit direction.
struct ElementRay {
    Vector3 origin;
    Vector3 direction;
    double stretch = 1.0;  // element units per blob unit
};

Vector3 from_centre(const BlobElement& element, const Vector3& point) {
    return (element.transform ? Inverse_Transform_Point(point, *element.transform) : point) - element.centre;
}

// The direction is made unit length again for the chord formulas, and stretch remembers the
// change. For an ellipsoid scaled evenly by 2 it is 0.5, so depths 1 and 3 here are 2 and 6 in the
// blob.
ElementRay to_element_space(const BlobElement& element, const Vector3& origin, const Vector3& direction) {
    if (!element.transform) return {origin - element.centre, direction};
    const Vector3 local_direction = Inverse_Transform_Direction(direction, *element.transform);
    const double stretch = Length(local_direction);
    return {from_centre(element, origin), local_direction / stretch, stretch};
}

double zero_if_near(double depth) {
    return depth < blob_min_depth ? 0.0 : depth;
}

// An origin inside the element gives an entry of 0. An interval wholly behind collapses to 0 and 0
// and is refused, as is the inverted span of a cylinder that was not met.
std::optional<BlobInterval> interval_ahead(const BlobInterval& local, double stretch) {
    const BlobInterval interval{zero_if_near(local.entry / stretch), zero_if_near(local.exit / stretch)};
    if (interval.entry < interval.exit) return interval;
    return std::nullopt;
}

// Relies on a unit direction. From (3, 0, -10) along z with radius2 25, b is -10 and the
// discriminant 100 - 109 + 25 = 16, so the chord runs from 6 to 14. Grazing rays count as misses.
std::optional<BlobInterval> sphere_chord(const ElementRay& ray, double radius2) {
    const double b = Dot(ray.origin, ray.direction);
    const double discriminant = b * b - Length_Squared(ray.origin) + radius2;
    if (!(discriminant >= epsilon)) return std::nullopt;
    const double half_chord = std::sqrt(discriminant);
    return BlobInterval{-half_chord - b, half_chord - b};
}

// Collects the hits on the side within the length and on the end planes within the radius, then
// keeps the outermost two. A ray along the axis from z = -3 skips the side test and, for length 4,
// gets 3 and 7 from the planes.
std::optional<BlobInterval> cylinder_ray_interval(const BlobElement& cylinder, const ElementRay& ray) {
    const Vector3& p = ray.origin;
    const Vector3& d = ray.direction;
    BlobInterval span{huge_value, -huge_value};
    const auto include = [&span](double t) { span = {std::min(span.entry, t), std::max(span.exit, t)}; };

    const double a = d.x * d.x + d.y * d.y;
    const double b = d.x * p.x + d.y * p.y;
    const double discriminant = b * b - a * (p.x * p.x + p.y * p.y - cylinder.radius2);
    if (a > epsilon && discriminant > epsilon) {
        const double root = std::sqrt(discriminant);
        for (const double t : {(root - b) / a, (-b - root) / a}) {
            const double z = p.z + t * d.z;
            if (z >= 0.0 && z <= cylinder.length) include(t);
        }
    }
    if (std::abs(d.z) > epsilon) {
        for (const double t : {-p.z / d.z, (cylinder.length - p.z) / d.z}) {
            if (Square(p.x + t * d.x) + Square(p.y + t * d.y) <= cylinder.radius2) include(t);
        }
    }
    return interval_ahead(span, ray.stretch);
}

std::optional<BlobInterval> cap_ray_interval(const BlobElement& cap, const ElementRay& ray) {
    std::optional<BlobInterval> chord = sphere_chord(ray, cap.radius2);
    if (!chord) return std::nullopt;

    const auto in_cap = [&](double t) {
        const double z = ray.origin.z + t * ray.direction.z;
        return cap.kind == BaseCap ? z < 0.0 : z > 0.0;
    };
    const bool entry_in_cap = in_cap(chord->entry);
    const bool exit_in_cap = in_cap(chord->exit);
    if (!entry_in_cap && !exit_in_cap) return std::nullopt;
    // Only the end outside the half space is moved to the plane z = 0. For a base cap with radius2
    // 25 and a ray along z from z = -10, the chord 5 to 15 becomes 5 to 10. The two ends lie on
    // different sides, so direction.z is not zero.
    if (entry_in_cap != exit_in_cap) (entry_in_cap ? chord->exit : chord->entry) = -ray.origin.z / ray.direction.z;
    return interval_ahead(*chord, ray.stretch);
}

// From the nearest point of the element's core to a point within the element's region, in the element's space.
std::optional<Vector3> offset_from_core(const BlobElement& element, const Vector3& point) {
    Vector3 offset = from_centre(element, point);
    if (element.kind == BaseCap && offset.z > 0.0) return std::nullopt;
    if (element.kind == TopCap && offset.z < 0.0) return std::nullopt;
    if (element.kind == Cylinder) {
        // The planes between body and caps belong to the caps, so that nothing counts twice.
        if (offset.z <= 0.0 || offset.z >= element.length) return std::nullopt;
        // The distance is then measured from the axis, at any height along the body.
        offset.z = 0.0;
    }
    if (Length_Squared(offset) < element.radius2) return offset;
    return std::nullopt;
}

// Gershgorin's bound on the largest eigenvalue of m times its transpose.
double gram_bound(const Matrix4& m) {
    // For a scaling by 1, 2 and 3 the row products are 1, 4 and 9 with nothing off the diagonal,
    // so the bound is 9, the square of the greatest stretch.
    const auto row = [&m](int i) { return Vector3{m[i][X], m[i][Y], m[i][Z]}; };
    double bound = 0.0;
    for (const Axis i : all_axes) {
        double sum = 0.0;
        for (const Axis j : all_axes) sum += std::abs(Dot(row(i), row(j)));
        bound = std::max(bound, sum);
    }
    return bound;
}

// The body's sphere passes through its rims: length 6 and radius2 16 give 9 + 16 = 25. A cap uses
// its full sphere.
BoundingSphere own_bounding_sphere(const BlobElement& element) {
    if (element.kind != Cylinder) return {element.centre, element.radius2};
    return {{0.0, 0.0, element.length / 2.0}, Square(element.length / 2.0) + element.radius2};
}

}  // namespace

// Expands strength * (1 - r2 / radius2)^2 in powers of r2, which falls to zero with zero slope at
// the radius, so elements join smoothly. Strength 2 and radius2 4 give 0.125, -1 and 2, hence
// 1.125 at r2 = 1.
void BlobElement::set_strength(double strength) {
    c0 = strength / Square(radius2);
    c1 = -2.0 * strength / radius2;
    c2 = strength;
}

std::optional<BlobInterval> element_ray_interval(const BlobElement& element, const Vector3& origin,
                                                 const Vector3& direction) {
    if (!(element.radius2 > 0.0)) return std::nullopt;
    const ElementRay ray = to_element_space(element, origin, direction);
    if (element.kind == Cylinder) return cylinder_ray_interval(element, ray);
    if (element.kind == BaseCap || element.kind == TopCap) return cap_ray_interval(element, ray);
    const std::optional<BlobInterval> chord = sphere_chord(ray, element.radius2);
    return chord ? interval_ahead(*chord, ray.stretch) : std::nullopt;
}

// The direction is left unnormalised here, so t stays in blob units and quartics of different
// elements can be added. They hold only inside the element's interval. With strength 1, radius2 4
// and a ray along z from z = -2, the result is 1/16, -0.5, 1, 0, 0: a field of 0 at t = 0 and 1 at
// t = 2.
Quartic element_field_along_ray(const BlobElement& element, const Vector3& origin, const Vector3& direction) {
    Vector3 p = from_centre(element, origin);
    Vector3 d = element.transform ? Inverse_Transform_Direction(direction, *element.transform) : direction;
    if (element.kind == Cylinder) p.z = d.z = 0.0;

    // The squared distance from the core is a t^2 + 2 b t + r2.
    const double a = Length_Squared(d);
    const double b = Dot(p, d);
    const double r2 = Length_Squared(p);
    const double c0 = element.c0;
    const double c1 = element.c1;
    return {c0 * a * a, 4.0 * c0 * a * b, 2.0 * c0 * (2.0 * b * b + a * r2) + a * c1, 2.0 * b * (2.0 * c0 * r2 + c1),
            (c0 * r2 + c1) * r2 + element.c2};
}

double element_field(const BlobElement& element, const Vector3& point) {
    const std::optional<Vector3> offset = offset_from_core(element, point);
    if (!offset) return 0.0;
    const double r2 = Length_Squared(*offset);
    return (element.c0 * r2 + element.c1) * r2 + element.c2;
}

// This is minus half the field's gradient. It points away from the core for positive strength and
// towards it for negative, and it shrinks to nothing at the radius.
Vector3 element_normal(const BlobElement& element, const Vector3& point) {
    const std::optional<Vector3> offset = offset_from_core(element, point);
    if (!offset) return {};
    const double falloff = -2.0 * element.c0 * Length_Squared(*offset) - element.c1;
    return falloff * (element.transform ? Transform_Normal(*offset, *element.transform) : *offset);
}

// The squared radius grows by the greatest squared stretch in any direction, so the sphere also
// covers a region stretched unevenly. The added epsilon leaves room for rounding.
BoundingSphere element_bounding_sphere(const BlobElement& element) {
    const BoundingSphere own = own_bounding_sphere(element);
    if (!element.transform) return own;
    // One bound is exact for a scaling followed by a rotation, the other for the reverse.
    const Matrix4& matrix = element.transform->matrix;
    const double greatest_stretch2 = std::min(gram_bound(matrix), gram_bound(Matrix_Transpose(matrix)));
    return {Transform_Point(own.centre, *element.transform), own.radius2 * greatest_stretch2 + epsilon};
}

// One reach serves all three axes: the own radius times the greatest sum of absolute matrix
// entries, so a scaling by 1, 2 and 3 triples the radius.
double element_box_reach(const BlobElement& element) {
    const double radius = std::sqrt(own_bounding_sphere(element).radius2);
    if (!element.transform) return radius;
    const Matrix4& m = element.transform->matrix;
    double stretch = 0.0;
    for (const Axis axis : all_axes) {
        stretch = std::max(stretch, std::abs(m[X][axis]) + std::abs(m[Y][axis]) + std::abs(m[Z][axis]));
    }
    return radius * stretch;
}

}  // namespace corvel
