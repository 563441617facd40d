// Constructive solid geometry. A CSG object has no surface of its own: it reports those hits on its children that its
// kind lets through. A difference is an intersection whose later children are inverted.
#pragma once

#include <optional>

#include "geometry/object.h"
#include "geometry/weighted_texture.h"

namespace corvel {

// The children stand in the reverse of the scene's order, which decides ties between them.
struct Csg : CompoundObject {
    bool split = true;  // whether a union may be dissolved into the frame's object list
};

extern const ObjectMethods CsgUnionMethods;
extern const ObjectMethods CsgMergeMethods;
extern const ObjectMethods CsgIntersectionMethods;

Owned<Csg> Create_CSG_Union();
Owned<Csg> Create_CSG_Merge();
Owned<Csg> Create_CSG_Intersection();

inline bool Is_Csg(const SceneObject& object) {
    return object.type.has(ObjectType::Compound) && !object.type.has(ObjectType::Light);
}

// Narrows the box to what the children allow.
void Compute_CSG_BBox(Csg& csg);

// Whether the object's box holds all of its inside, so that what it clips or intersects lies in that box too.
bool Box_Holds_Inside(const SceneObject& object);

// How far the object's inside can reach: its box if that holds it, a plane's half-space, or else no limit.
Extent Limits_Of_Inside(const SceneObject& object);

// The box of the extent, or an unbounded one where a side is too long for single precision.
BoundingBox Make_BBox_Unless_Vast(const Extent& extent);

// Under cutaway_textures: lists the textures of the children that contain the point, with equal weights.
void Determine_CSG_Textures(const SceneObject& csg, const Vector3& point, Array<WeightedTexture>& textures);

}  // namespace corvel
