/*
 * Turns extents into the compact float boxes that objects store, and carries such a box through a
 * transform by way of its corners.
 */
#include "geometry/bounding_box.h"

namespace corvel {

std::array<Vector3, 8> Corners(const Extent& extent) {
    std::array<Vector3, 8> corners;
    for (unsigned index = 0; index < corners.size(); ++index) {
        for (const Axis axis : all_axes) {
            // Index 5, binary 101, takes the upper x, the lower y and the upper z.
            corners[index][axis] = (index >> axis & 1U) != 0 ? extent.upper[axis] : extent.lower[axis];
        }
    }
    return corners;
}

BoundingBox Make_BBox(const Extent& extent) {
    BoundingBox box;
    for (const Axis axis : all_axes) {
        box.lower[axis] = static_cast<float>(extent.lower[axis]);
        box.lengths[axis] = static_cast<float>(extent.upper[axis] - extent.lower[axis]);
    }
    return box;
}

void Recompute_BBox(BoundingBox& box, const Transform& transform) {
    Extent moved = empty_extent;
    for (const Vector3& corner : Corners(Extent_Of(box))) moved = Enclosing(moved, Transform_Point(corner, transform));
    // A transform can push corners far out; the overlap with a default box cuts the sides back to
    // its bounds.
    box = Make_BBox(Overlap(moved, Extent_Of(BoundingBox{})));
}

}  // namespace corvel
