// Axis-aligned boxes. Objects store theirs compactly as a BoundingBox; all arithmetic is done on an Extent.
#pragma once

#include <array>

#include "math/transform.h"
#include "math/vector.h"

namespace corvel {

// The side of an unbounded box, and the depth of a ray that has hit nothing yet.
inline constexpr double bound_huge = 2e10;

struct Extent {
    Vector3 lower;
    Vector3 upper;
};

// The starting values for narrowing and for widening.
inline constexpr Extent unlimited_extent{Uniform_Vector(-bound_huge), Uniform_Vector(bound_huge)};
inline constexpr Extent empty_extent{Uniform_Vector(bound_huge), Uniform_Vector(-bound_huge)};

constexpr Extent Enclosing(const Extent& a, const Extent& b) {
    return {Min(a.lower, b.lower), Max(a.upper, b.upper)};
}

constexpr Extent Enclosing(const Extent& extent, const Vector3& point) {
    return {Min(extent.lower, point), Max(extent.upper, point)};
}

constexpr Extent Overlap(const Extent& a, const Extent& b) {
    return {Max(a.lower, b.lower), Min(a.upper, b.upper)};
}

constexpr bool Is_Empty(const Extent& e) {
    return e.lower.x > e.upper.x || e.lower.y > e.upper.y || e.lower.z > e.upper.z;
}

constexpr bool Contains(const Extent& e, const Vector3& p) {
    return e.lower.x <= p.x && p.x <= e.upper.x && e.lower.y <= p.y && p.y <= e.upper.y && e.lower.z <= p.z &&
           p.z <= e.upper.z;
}

constexpr double Volume(const Extent& extent) {
    const Vector3 size = extent.upper - extent.lower;
    return size.x * size.y * size.z;
}

// Bits 0, 1 and 2 of the index choose the upper x, y and z.
std::array<Vector3, 8> Corners(const Extent& extent);

// Unbounded until it is given a value.
struct BoundingBox {
    std::array<float, 3> lower{-1e10F, -1e10F, -1e10F};
    std::array<float, 3> lengths{2e10F, 2e10F, 2e10F};
};

BoundingBox Make_BBox(const Extent& extent);

constexpr Extent Extent_Of(const BoundingBox& box) {
    const Vector3 lower{box.lower[X], box.lower[Y], box.lower[Z]};
    return {lower, lower + Vector3{box.lengths[X], box.lengths[Y], box.lengths[Z]}};
}

constexpr double Volume(const BoundingBox& box) {
    return double{box.lengths[X]} * box.lengths[Y] * box.lengths[Z];
}

// Replaces the box by the box of its eight transformed corners.
void Recompute_BBox(BoundingBox& box, const Transform& transform);

}  // namespace corvel
