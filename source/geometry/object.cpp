/*
 * Handles the part of moving, copying, hit testing and inside testing that does not depend on the
 * kind of object, and leaves the rest to the object's methods table. Bounds and clips are whole
 * objects with tables of their own, so moves and inside tests recurse through them. A bounds test
 * can itself search for the nearest hit on the bounding object, so those two functions call each
 * other down the nesting.
 */
#include "geometry/object.h"

#include <algorithm>

#include "base/statistics.h"
#include "math/numeric.h"
#include "surface/interior.h"
#include "surface/texture.h"

namespace corvel {
namespace {

// Moves all that the object carries with it; `move` applies the same operation to another object.
template <typename Move>
void move_belongings(SceneObject& object, const Transform& transform, Move move) {
    // Loops over the stored lists, not Bounding_List: with BoundedByClips that would return the
    // clips, which would then be moved twice.
    for (const ObjectPtr& bound : object.bounds) move(*bound);
    for (const ObjectPtr& clip : object.clips) move(*clip);

    if (!object.flags.has(ObjectFlag::UVMapping)) {
        Transform_Textures(object.texture, transform);
        Transform_Textures(object.interior_texture, transform);
    }
    if (!object.accumulated_transform) object.accumulated_transform = Make_Cloned<Transform>("transform");
    Compose_Transforms(*object.accumulated_transform, transform);
    Transform_Interior(object.interior, transform);
    // Only the box from before narrowing is kept in step here; bbox itself is left to the shape's
    // own operation.
    if (object.unbounded_bbox) Recompute_BBox(*object.unbounded_bbox, transform);
}

}  // namespace

ObjectPtr::ObjectPtr(const ObjectPtr& other) : ObjectPtr(other ? Copy_Scene_Object(*other) : nullptr) {}

ObjectPtr::~ObjectPtr() {
    // SceneObject has no virtual destructor, so the table casts back to the real kind before
    // deleting.
    if (object_) object_->methods->destroy(object_);
}

bool Inside_Scene_Object(const Vector3& point, const SceneObject& object) {
    // A point outside one clip is outside the object, whatever the Inverse flag says.
    for (const ObjectPtr& clip : object.clips) {
        if (!Inside_Scene_Object(point, *clip)) return false;
    }
    return object.methods->inside(point, object);
}

bool Point_Inside_Clips(const Vector3& point, const ObjectList& clips) {
    return std::ranges::all_of(clips, [&](const ObjectPtr& clip) {
        return Counted(TestRow::ClippingObject, Inside_Scene_Object(point, *clip));
    });
}

bool Ray_Passes_Bounds(const Ray& ray, const ObjectList& bounds) {
    return std::ranges::all_of(bounds, [&](const ObjectPtr& bound) {
        // The inside test runs only when the ray misses, and lets through a ray that starts within
        // the bound.
        return Counted(TestRow::BoundingObject,
                       Nearest_Object_Hit(*bound, ray) || Inside_Scene_Object(ray.origin, *bound));
    });
}

std::optional<Intersection> Nearest_Object_Hit(const SceneObject& object, const Ray& ray) {
    // Closer_Object_Hit accepts only strictly smaller depths, so a hit at huge_value or beyond
    // counts as none.
    Intersection nearest{.depth = huge_value};
    if (!Closer_Object_Hit(nearest, object, ray)) return std::nullopt;
    return nearest;
}

// The vector travels with the transform because a kind may have a translate of its own that works
// from it; Move_Shape otherwise falls back to the transform.
void Translate_Scene_Object(SceneObject& object, const Vector3& offset, const Transform& transform) {
    move_belongings(object, transform, [&](SceneObject& other) { Translate_Scene_Object(other, offset, transform); });
    object.methods->translate(object, offset, transform);
}

void Rotate_Scene_Object(SceneObject& object, const Vector3& degrees, const Transform& transform) {
    move_belongings(object, transform, [&](SceneObject& other) { Rotate_Scene_Object(other, degrees, transform); });
    object.methods->rotate(object, degrees, transform);
}

void Scale_Scene_Object(SceneObject& object, const Vector3& factors, const Transform& transform) {
    move_belongings(object, transform, [&](SceneObject& other) { Scale_Scene_Object(other, factors, transform); });
    object.methods->scale(object, factors, transform);
}

void Transform_Scene_Object(SceneObject& object, const Transform& transform) {
    move_belongings(object, transform, [&](SceneObject& other) { Transform_Scene_Object(other, transform); });
    object.methods->transform(object, transform);
}

void Invert_Scene_Object(SceneObject& object) {
    // Clips stay as they are, so an inverted object is still confined to them.
    object.methods->invert(object);
}

ObjectPtr Copy_Scene_Object(const SceneObject& object) {
    ObjectPtr copy = object.methods->copy(object);
    // These pointers name lights of the groups around the original, not around the copy.
    copy->light_list.clear();
    // A ray tells the objects it is inside apart by the addresses of their interiors.
    if (copy->interior) copy->interior = Make_Shared<Interior>("interior", *object.interior);
    return copy;
}

}  // namespace corvel
