// Light buffers speed up shadow rays. A cube is imagined around each ordinary light and the scene projected onto its
// six faces; a shadow ray then tests only the objects that cover the place where it leaves the cube.
#pragma once

#include "geometry/object.h"
#include "scene/light_source.h"

namespace corvel {

// After the bounding tree. Area, shadowless, parallel, cylinder and grouped lights get no buffer.
void Make_Light_Buffers();
void Destroy_Light_Buffers();

inline bool Has_Light_Buffer(const LightSource& light) {
    return light.buffer_index.has_value();
}

// For a ray that runs to the light: replaces `best` by a nearer hit and returns the frame-level object that holds it.
const SceneObject* Intersect_Light_Tree(const LightSource& light, const Ray& ray, Intersection& best);

}  // namespace corvel
