// The plane: the half-space of the points p with normal . p + distance < 0.
#pragma once

#include "geometry/object.h"

namespace corvel {

struct Plane : SceneObject {
    Vector3 normal{0.0, 1.0, 0.0};  // of unit length
    double distance = 0.0;
};

extern const ObjectMethods PlaneMethods;

// The surface lies `offset` units from the origin along the normal, however long that is. A zero normal is fatal.
Owned<Plane> Create_Plane(const Vector3& normal, double offset);

// The limits of the half-space in the scene; there is one only when the plane is perpendicular to an axis.
Extent Compute_Plane_Limits(const Plane& plane);

// The box of an unbounded surface: that of its first clipping object, if that confines it.
void Compute_Infinite_BBox(SceneObject& shape);

}  // namespace corvel
