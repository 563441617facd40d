/*
 * Finds where a ray meets a union, merge or intersection, and whether a point lies inside one, by
 * asking the children and filtering their answers. Each kind is a table of functions built from
 * csg_methods, and the tables differ only in their hit finder and inside test. Where hits need
 * filtering, push_surviving_hits collects one child's hits at a time on a borrowed stack and
 * passes on those that a predicate accepts. The address of a table also tells an object's kind,
 * which is how Invert_CSG swaps one for another. Determine_CSG_Textures stands apart and walks the
 * tree of children for a single point.
 */
#include "geometry/csg.h"

#include <algorithm>
#include <span>

#include "base/messages.h"
#include "geometry/scene_calls.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

// A light without a looks_like object neither contains a point nor excludes one.
bool has_body(const SceneObject& child) {
    return !child.type.has(ObjectType::Light) || !Children_Of(child).empty();
}

bool contains(const SceneObject& child, const Vector3& point) {
    return has_body(child) && Inside_Scene_Object(point, child);
}

// Not the negation of contains: for a light without a body both are false. Such a light therefore
// neither buries a merge's surface nor cuts anything off an intersection.
bool excludes(const SceneObject& child, const Vector3& point) {
    return has_body(child) && !Inside_Scene_Object(point, child);
}

// What is hidden from the camera or from mirrors still casts its shadow.
bool ray_sees(const Ray& ray, const SceneObject& child) {
    return !child.flags.has_any(Hiding_Flags(false)) || (ray.is_shadow_ray && !child.flags.has(ObjectFlag::NoShadow));
}

// An empty bounding list bounds nothing, so the child is then tested directly. Otherwise a ray
// that misses the bounds never reaches the child's own test.
bool push_child_hits(const SceneObject& child, const Ray& ray, IntersectionStack& hits) {
    const ObjectList& bounds = Bounding_List(child);
    return (bounds.empty() || Ray_Passes_Bounds(ray, bounds)) && All_Intersections(child, ray, hits);
}

// Passes on those hits on the tried children whose points `survive(point, child)`.
template <typename Tried, typename Survives>
bool push_surviving_hits(const Csg& csg, const Ray& ray, IntersectionStack& hits, Tried is_tried, Survives survives) {
    // One scratch stack serves all the children. The inner loop drains it before the next child
    // pushes, so a candidate always belongs to the child at hand.
    const BorrowedStack candidates;
    bool found = false;
    for (const ObjectPtr& child : csg.children) {
        if (!is_tried(*child)) continue;
        // The stack counts, not the answer: a grazed isosurface says no, yet may have pushed a wall.
        push_child_hits(*child, ray, *candidates);
        // The pop stands in the loop header so that `continue` also drops a rejected hit. `hit`
        // refers to the top entry and must be marked and pushed before that pop.
        for (; !candidates->empty(); candidates->pop()) {
            Intersection& hit = candidates->top();
            if (!survives(hit.point, *child)) continue;
            if (csg.flags.has(ObjectFlag::MultiTexture)) hit.csg_parent = &csg;
            Push_Intersection(hits, hit);
            found = true;
        }
    }
    return found;
}

// Leaves out the child that was hit, by address. The point lies on that child's own surface, where
// rounding could put it on either side.
template <typename Predicate>
bool any_other_child(const Csg& csg, const SceneObject& child, Predicate predicate) {
    return std::ranges::any_of(csg.children,
                               [&](const ObjectPtr& other) { return other.get() != &child && predicate(*other); });
}

bool All_CSG_Union_Intersections(const Csg& csg, const Ray& ray, IntersectionStack& hits) {
    const auto is_seen = [&](const SceneObject& child) { return ray_sees(ray, child); };
    // Only clips make a union look at single hits. Without them the children push straight onto
    // the caller's stack.
    if (!csg.clips.empty()) {
        const auto unclipped = [&](const Vector3& point, const SceneObject&) {
            return Point_Inside_Clips(point, csg.clips);
        };
        return Counted(TestRow::CsgUnion, push_surviving_hits(csg, ray, hits, is_seen, unclipped));
    }
    bool found = false;
    // `|=` does not short-circuit, so the remaining children still push their hits after one has
    // been found.
    for (const ObjectPtr& child : csg.children) found |= is_seen(*child) && push_child_hits(*child, ray, hits);
    return Counted(TestRow::CsgUnion, found);
}

// Keeps a hit only where no other child contains it. For unit spheres centred at x = 0 and x = 1,
// a ray along the x axis hits at -1 and 1, and at 0 and 2; the hits at 1 and 0 lie inside the
// other sphere, which leaves -1 and 2.
bool All_CSG_Merge_Intersections(const Csg& csg, const Ray& ray, IntersectionStack& hits) {
    const auto is_seen = [&](const SceneObject& child) { return ray_sees(ray, child); };
    const auto on_outer_surface = [&](const Vector3& point, const SceneObject& child) {
        // A child that this ray does not see buries nothing, or it would leave a hole in the
        // surfaces it covers.
        const auto buries_point = [&](const SceneObject& other) { return is_seen(other) && contains(other, point); };
        return Point_Inside_Clips(point, csg.clips) && !any_other_child(csg, child, buries_point);
    };
    return Counted(TestRow::CsgMerge, push_surviving_hits(csg, ray, hits, is_seen, on_outer_surface));
}

// Keeps a hit only where no other child excludes it: the two spheres in the merge example would
// leave 0 and 1. With the second sphere inverted, as in a difference, -1 and 0 remain.
bool All_CSG_Intersect_Intersections(const Csg& csg, const Ray& ray, IntersectionStack& hits) {
    // Visibility is not asked here, since leaving out a child would change the shape of the solid
    // and not merely hide a part.
    const auto every_child = [](const SceneObject&) { return true; };
    const auto inside_the_others = [&](const Vector3& point, const SceneObject& child) {
        const auto excludes_point = [&](const SceneObject& other) { return excludes(other, point); };
        return !any_other_child(csg, child, excludes_point) && Point_Inside_Clips(point, csg.clips);
    };
    return Counted(TestRow::CsgIntersection, push_surviving_hits(csg, ray, hits, every_child, inside_the_others));
}

bool Inside_CSG_Union(const Vector3& point, const Csg& csg) {
    return std::ranges::any_of(csg.children, [&](const ObjectPtr& child) { return contains(*child, point); });
}

// Asks that no child excludes the point, not that all contain it, because a light without a body
// would fail the latter everywhere.
bool Inside_CSG_Intersection(const Vector3& point, const Csg& csg) {
    return std::ranges::none_of(csg.children, [&](const ObjectPtr& child) { return excludes(*child, point); });
}

ObjectPtr Copy_CSG(const Csg& csg) {
    ObjectPtr copy = Copy_Shape(csg);
    if (copy->type.has(ObjectType::LightGroup)) {
        // Emptied first, so that the setup builds the list for the copy without entries carried
        // over.
        copy->light_list.clear();
        Setup_Light_Group(*copy);
    }
    return copy;
}

// Serves translation, rotation and scaling alike. The children get both arguments but the box uses
// only the transform, so the two must describe the same motion.
template <auto move_child>
void Move_CSG(Csg& csg, const Vector3& vector, const Transform& transform) {
    for (const ObjectPtr& child : csg.children) move_child(*child, vector, transform);
    Recompute_BBox(csg.bbox, transform);
}

void Transform_CSG(Csg& csg, const Transform& transform) {
    for (const ObjectPtr& child : csg.children) Transform_Scene_Object(*child, transform);
    Recompute_BBox(csg.bbox, transform);
}

// De Morgan's laws. An inverted intersection becomes a merge, since a union would show its inner surfaces.
void Invert_CSG(Csg& csg) {
    // Inverting twice turns a union into an intersection and then into a merge, not back into a
    // union.
    csg.methods = csg.methods == &CsgIntersectionMethods ? &CsgMergeMethods : &CsgIntersectionMethods;
    for (const ObjectPtr& child : csg.children) Invert_Scene_Object(*child);
    // The new table and the inverted children already yield the complement. The flag records it,
    // and Box_Holds_Inside then no longer relies on the box.
    csg.flags.toggle(ObjectFlag::Inverse);
}

template <auto all_intersections, auto inside>
constexpr ShapeMethods<Csg> csg_methods{
    .all_intersections = all_intersections,
    .inside = inside,
    .copy = Copy_CSG,
    .translate = Move_CSG<Translate_Scene_Object>,
    .rotate = Move_CSG<Rotate_Scene_Object>,
    .scale = Move_CSG<Scale_Scene_Object>,
    .transform = Transform_CSG,
    .invert = Invert_CSG,
};

// Descends through nested compounds and appends the textures of the simple children that contain
// the point. Duplicates stay: a texture found on two children is listed twice and so counts
// double.
void gather_textures(const SceneObject& compound, const Vector3& point, Array<WeightedTexture>& textures) {
    std::span<const ObjectPtr> children = Children_Of(compound);
    // What a difference takes away lends no texture; its base object stands last.
    if (compound.type.has(ObjectType::Difference) && !children.empty()) children = children.last(1);

    for (const ObjectPtr& child : children) {
        if (!Inside_Scene_Object(point, *child)) continue;
        if (child->type.has(ObjectType::Compound)) {
            gather_textures(*child, point, textures);
        } else if (child->texture) {
            textures.push_back({child->texture.get()});
        }
    }
}

}  // namespace

// Constant initialisation completes the table before any dynamic initialiser can use it.
constinit const ObjectMethods CsgUnionMethods =
    Make_Methods<csg_methods<All_CSG_Union_Intersections, Inside_CSG_Union>>();
constinit const ObjectMethods CsgMergeMethods =
    Make_Methods<csg_methods<All_CSG_Merge_Intersections, Inside_CSG_Union>>();
constinit const ObjectMethods CsgIntersectionMethods =
    Make_Methods<csg_methods<All_CSG_Intersect_Intersections, Inside_CSG_Intersection>>();

Owned<Csg> Create_CSG_Union() {
    return Create_Shape<Csg>("union", CsgUnionMethods, ObjectType::Compound);
}

Owned<Csg> Create_CSG_Merge() {
    return Create_Shape<Csg>("merge", CsgMergeMethods, ObjectType::Compound);
}

Owned<Csg> Create_CSG_Intersection() {
    return Create_Shape<Csg>("intersection", CsgIntersectionMethods, ObjectType::Compound);
}

void Determine_CSG_Textures(const SceneObject& csg, const Vector3& point, Array<WeightedTexture>& textures) {
    textures.clear();
    gather_textures(csg, point, textures);
    if (textures.empty()) Report_Error("No textures in multi-texture CSG object.");
    // Weights wait until the number of textures is known: with four textures each gets 0.25.
    for (WeightedTexture& entry : textures) entry.weight = 1.0 / static_cast<double>(textures.size());
}

}  // namespace corvel
