// Finds a box for a quadric by recognising the ellipsoids, cylinders, cones, hyperboloids and paraboloids that lie
// along an axis. Most are finite only within limits, which come from clipping objects or from a CSG intersection.
#pragma once

#include "geometry/bounding_box.h"
#include "geometry/shapes/quadric.h"

namespace corvel {

// Replaces the box if that makes it smaller. The quadric's own clips, if it has any, take the place of `limits`.
void Compute_Quadric_BBox(Quadric& quadric, Extent limits);

}  // namespace corvel
