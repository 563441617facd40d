// The bounding box of a CSG object, and how far a member or a clip may narrow a box.

#include <algorithm>

#include "base/messages.h"
#include "geometry/csg.h"
#include "geometry/shapes/plane.h"
#include "geometry/shapes/quadric.h"
#include "geometry/shapes/quadric_bounds.h"

namespace corvel {
namespace {

// An intersection lies within the limits of each child, so the limits start endless and shrink
// with every overlap.
Extent common_extent(const Csg& csg) {
    Extent limits = unlimited_extent;
    for (const ObjectPtr& child : csg.children) {
        if (child->methods != &QuadricMethods) limits = Overlap(limits, Limits_Of_Inside(*child));
    }
    // Quadrics come last: an endless one gets a box only from the limits that the others set.
    for (const ObjectPtr& child : csg.children) {
        // An inverted quadric reaches outwards without end and cannot narrow anything.
        if (child->methods != &QuadricMethods || child->flags.has(ObjectFlag::Inverse)) continue;
        // This sets the quadric's own box. Each quadric starts from limits already narrowed by
        // those before it.
        Compute_Quadric_BBox(static_cast<Quadric&>(*child), limits);
        limits = Overlap(limits, Limits_Of_Inside(*child));
    }
    return limits;
}

// Starts from the empty extent, so the first child's box is taken as it is.
Extent enclosing_extent(const Csg& csg) {
    Extent extent = empty_extent;
    for (const ObjectPtr& child : csg.children) extent = Enclosing(extent, Extent_Of(child->bbox));
    return extent;
}

}  // namespace

// Replaces the box only by one of smaller volume, so a tighter box set earlier survives. An empty
// extent leaves the old box in place.
void Compute_CSG_BBox(Csg& csg) {
    const Extent extent = csg.methods == &CsgIntersectionMethods ? common_extent(csg) : enclosing_extent(csg);
    if (Is_Empty(extent)) {
        Report_Warning(0, "Degenerate CSG bounding box (not used!).");
    } else if (Volume(csg.bbox) > Volume(extent)) {
        csg.bbox = Make_BBox_Unless_Vast(extent);
    }
}

bool Box_Holds_Inside(const SceneObject& object) {
    if (object.flags.has_any({ObjectFlag::Inverse, ObjectFlag::InsideBeyondBox})) return false;
    if (object.methods != &CsgUnionMethods && object.methods != &CsgMergeMethods) return true;
    // One child that reaches beyond its box is enough to make the whole union do so.
    return std::ranges::all_of(Children_Of(object), [](const ObjectPtr& child) { return Box_Holds_Inside(*child); });
}

Extent Limits_Of_Inside(const SceneObject& object) {
    if (object.methods == &PlaneMethods) return Compute_Plane_Limits(static_cast<const Plane&>(object));
    return Box_Holds_Inside(object) ? Extent_Of(object.bbox) : unlimited_extent;
}

BoundingBox Make_BBox_Unless_Vast(const Extent& extent) {
    constexpr double longest_side = 1e6;
    const Vector3 size = extent.upper - extent.lower;
    // A side of exactly 1e6 still gets its box; one of 2e6 gives the default box instead.
    return std::max({size.x, size.y, size.z}) > longest_side ? BoundingBox{} : Make_BBox(extent);
}

}  // namespace corvel
