// The disc: the part of the local z = 0 plane between two radii. Its inside is the whole half-space behind its normal,
// so that it can close another shape in CSG.
#pragma once

#include "geometry/object.h"

namespace corvel {

struct Disc : SceneObject {
    Vector3 normal{0.0, 0.0, 1.0};  // in the scene
    double inner_radius_squared = 0.0;
    double outer_radius_squared = 1.0;
};

extern const ObjectMethods DiscMethods;

// With a zero normal the disc is degenerate: it is never hit and contains nothing.
Owned<Disc> Create_Disc(const Vector3& centre, const Vector3& normal, double radius, double hole_radius = 0.0);

}  // namespace corvel
