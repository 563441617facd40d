// One source of a blob's field. At a squared distance r2 from its core the field is strength * (1 - r2 / radius2)^2,
// and beyond the radius nothing. Points and rays are in the blob's space.
#pragma once

#include <array>
#include <optional>

#include "base/memory.h"
#include "geometry/bsphere_tree.h"
#include "math/transform.h"
#include "math/vector.h"

namespace corvel {

// Depths below this are taken as the ray's own starting point.
constexpr double blob_min_depth = 0.01;

// A cylinder is three elements: its body and a half sphere at each end.
enum class BlobElementKind { Sphere, Ellipsoid, Cylinder, BaseCap, TopCap };

struct BlobElement {
    BlobElementKind kind = BlobElementKind::Sphere;
    Vector3 centre;       // in the element's space; a cylinder runs from the origin along z
    double length = 0.0;  // of a cylinder
    double radius2 = 0.0;
    double c0 = 0.0, c1 = 0.0, c2 = 0.0;  // field = c0 r2^2 + c1 r2 + c2
    Shared<const Transform> transform;    // from the element's space; null for a plain sphere

    void set_strength(double strength);
    double strength() const { return c2; }
};

// Highest degree first.
using Quartic = std::array<double, 5>;

struct BlobInterval {
    double entry;
    double exit;
};

// Where a ray of unit direction passes through the element's region.
std::optional<BlobInterval> element_ray_interval(const BlobElement& element, const Vector3& origin,
                                                 const Vector3& direction);

// The field within that interval, as a polynomial in the depth.
Quartic element_field_along_ray(const BlobElement& element, const Vector3& origin, const Vector3& direction);

double element_field(const BlobElement& element, const Vector3& point);

// Half the field's negated gradient: the element's share of the outward normal.
Vector3 element_normal(const BlobElement& element, const Vector3& point);

BoundingSphere element_bounding_sphere(const BlobElement& element);

// Half the side of the cube, about that sphere's centre, which the element adds to the blob's bounding box.
double element_box_reach(const BlobElement& element);

}  // namespace corvel
