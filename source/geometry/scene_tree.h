// The bounding tree over the frame's objects, and the searches that the renderer makes in it.
#pragma once

#include "geometry/bbox_tree.h"
#include "geometry/object.h"

namespace corvel {

struct SceneTree {
    bool built = false;
    BBoxTree tree;
    Array<const SceneObject*> finite;    // the tree's items; a light stands here as its looks_like object
    Array<const SceneObject*> infinite;  // tried by every ray, before the tree
    Array<const SceneObject*> unboxed;   // finite ones whose inside reaches beyond their box, as an inverse one's
    BBoxQueue queue;
};

inline SceneTree scene_tree;

// Builds nothing when bounding is off or the objects are too few to be worth it.
void Build_Scene_BBox_Tree(const ObjectList& objects);
void Destroy_Scene_BBox_Tree();

// The search for the nearest hit among objects that a hierarchy offers one by one.
class NearestHitSearch {
public:
    // Only hits nearer than `best` count.
    NearestHitSearch(const Ray& ray, Intersection& best, bool shadow_ray)
        : ray_(ray), best_(best), hiding_flags_(Hiding_Flags(shadow_ray)) {}

    void try_object(const SceneObject& object) {
        if (object.flags.has_any(hiding_flags_)) return;
        if (Closer_Object_Hit(best_, object, ray_)) found_ = &object;
    }

    // The frame-level object that holds the best hit; null while there is none.
    const SceneObject* found() const { return found_; }

private:
    const Ray& ray_;
    Intersection& best_;
    Flags<ObjectFlag> hiding_flags_;
    const SceneObject* found_ = nullptr;
};

// Replaces `best` by a nearer hit and returns the frame-level object that holds it; null if there is none.
const SceneObject* Nearest_Hit_In_BBox_Tree(const Ray& ray, Intersection& best, bool shadow_ray);

// The objects that may hold the point: the infinite ones, those whose inside reaches beyond their box, and then those
// whose boxes hold it.
void Objects_Around_Point(const Vector3& point, Array<const SceneObject*>& objects);

}  // namespace corvel
