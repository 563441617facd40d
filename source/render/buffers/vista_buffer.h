// The vista buffer speeds up camera rays. The scene is projected onto the image, and for each row the objects on it are
// listed by the columns they cover; a ray then tests only the list of its own column.
#pragma once

#include "geometry/object.h"

namespace corvel {

// After the bounding tree. Only a plain perspective or orthographic camera gets one.
void Make_Vista_Buffer();
void Destroy_Vista_Buffer();
bool Has_Vista_Buffer();

// Outlines the objects on the display, under Draw_Vistas.
void Draw_Vista_Buffer();

// Makes the lists of a row. A sample that strays to another row still finds its objects, only less quickly.
void Prune_Vista_Row(int row);

// For a camera ray: replaces `best` by a nearer hit and returns the frame-level object that holds it.
const SceneObject* Nearest_Hit_In_Vista(const Ray& ray, Intersection& best);

}  // namespace corvel
