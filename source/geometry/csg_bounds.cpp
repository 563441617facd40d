// The bounding box of a CSG object.

#include <algorithm>

#include "base/messages.h"
#include "geometry/csg.h"
#include "geometry/shapes/plane.h"
#include "geometry/shapes/quadric.h"
#include "geometry/shapes/quadric_bounds.h"

namespace corvel {
namespace {

// A box with a longer side would lose too much in single precision, and is made unbounded.
constexpr double longest_side = 1e6;

Extent common_extent(const Csg& csg) {
    Extent limits = unlimited_extent;
    const auto narrow_to = [&](const SceneObject& child) {
        if (Box_Holds_Inside(child)) limits = Overlap(limits, Extent_Of(child.bbox));
    };
    for (const ObjectPtr& child : csg.children) {
        if (child->methods == &PlaneMethods) {
            limits = Overlap(limits, Compute_Plane_Limits(static_cast<const Plane&>(*child)));
        } else if (child->methods != &QuadricMethods) {
            narrow_to(*child);
        }
    }
    // Quadrics come last: an endless one gets a box only from the limits that the others set.
    for (const ObjectPtr& child : csg.children) {
        if (child->methods != &QuadricMethods || child->flags.has(ObjectFlag::Inverse)) continue;
        Compute_Quadric_BBox(static_cast<Quadric&>(*child), limits);
        narrow_to(*child);
    }
    return limits;
}

Extent enclosing_extent(const Csg& csg) {
    Extent extent = empty_extent;
    for (const ObjectPtr& child : csg.children) extent = Enclosing(extent, Extent_Of(child->bbox));
    return extent;
}

}  // namespace

void Compute_CSG_BBox(Csg& csg) {
    const Extent extent = csg.methods == &CsgIntersectionMethods ? common_extent(csg) : enclosing_extent(csg);
    if (Is_Empty(extent)) {
        Report_Warning(0, "Degenerate CSG bounding box (not used!).");
    } else if (Volume(csg.bbox) > Volume(extent)) {
        const Vector3 size = extent.upper - extent.lower;
        csg.bbox = std::max({size.x, size.y, size.z}) > longest_side ? BoundingBox{} : Make_BBox(extent);
    }
}

bool Box_Holds_Inside(const SceneObject& object) {
    if (object.flags.has_any({ObjectFlag::Inverse, ObjectFlag::InsideBeyondBox})) return false;
    if (object.methods != &CsgUnionMethods && object.methods != &CsgMergeMethods) return true;
    return std::ranges::all_of(Children_Of(object), [](const ObjectPtr& child) { return Box_Holds_Inside(*child); });
}

}  // namespace corvel
