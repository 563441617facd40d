// The way of a parsed top-level object into the frame: it is first completed with all that the renderer relies on, and
// then linked into the object list.
#pragma once

#include "geometry/object.h"

namespace corvel {

// Hands down textures, interiors and flags, fills in the defaults, and enters lights in the frame's lists.
void Post_Process_Frame_Objects(SceneObject& object, const SceneObject* parent = nullptr);

// Drops needless bounds and splits unions on the way.
void Link_Frame_Objects(ObjectPtr object);

// At the end of the scene: turns the object list round, so that it begins with the newest.
void Finish_Object_List();

}  // namespace corvel
