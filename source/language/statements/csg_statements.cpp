/*
 * Builds a Csg object from the child statements inside the braces, then derives its flags and
 * bounding box and hands it on for the modifiers. The four statements share one reader; they
 * differ in the object they pass in and in whether later children are inverted. A difference is
 * thus an intersection of the first child with the inverses of the rest.
 */
#include "language/statements/csg_statements.h"

#include <algorithm>

#include "geometry/csg.h"
#include "language/parsing.h"
#include "language/statements/object_statements.h"

namespace corvel {
namespace {

enum class LaterChildren { AsWritten, Inverted };

void read_children(Csg& csg, LaterChildren later_children) {
    while (ObjectPtr child = Dispatch_Object_Statement()) {
        if (csg.methods == &CsgIntersectionMethods && child->type.has(ObjectType::Patch)) {
            Report_Warning(0, "Patch objects not allowed in intersection.");
        }
        // The list is empty until the first child is stored, so in a difference of A, B and C, A
        // stays as written while B and C are inverted.
        if (later_children == LaterChildren::Inverted && !csg.children.empty()) Invert_Scene_Object(*child);
        // One patch or textured child is enough to mark the whole, and a nested CSG passes the
        // mark upward.
        csg.type.set(child->type & Flags{ObjectType::Patch, ObjectType::Textured});
        child->type.set(ObjectType::CsgMember);
        csg.children.push_back(std::move(child));
    }
    std::reverse(csg.children.begin(), csg.children.end());
}

ObjectPtr Parse_Csg_Statement(Owned<Csg> csg, LaterChildren later_children = LaterChildren::AsWritten) {
    read_children(*csg, later_children);

    const auto is_light = [](const ObjectPtr& child) { return child->type.has(ObjectType::Light); };
    // An empty list satisfies all_of too, so a CSG without children also gets LightsOnly.
    csg->type.set(ObjectType::LightsOnly, std::ranges::all_of(csg->children, is_light));
    if (csg->children.size() < 2) Report_Warning(150, "Should have at least 2 objects in csg.");

    Compute_CSG_BBox(*csg);
    return With_Modifiers(std::move(csg));
}

}  // namespace

ObjectPtr Parse_Union_Statement() {
    return Parse_Csg_Statement(Create_CSG_Union());
}

ObjectPtr Parse_Merge_Statement() {
    return Parse_Csg_Statement(Create_CSG_Merge());
}

ObjectPtr Parse_Intersection_Statement() {
    return Parse_Csg_Statement(Create_CSG_Intersection());
}

ObjectPtr Parse_Difference_Statement() {
    ObjectPtr difference = Parse_Csg_Statement(Create_CSG_Intersection(), LaterChildren::Inverted);
    difference->type.set(ObjectType::Difference);
    return difference;
}

}  // namespace corvel
