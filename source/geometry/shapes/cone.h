// Cones and cylinders, told apart by ObjectFlag::Cylinder. In its own space a cylinder is x^2 + y^2 = 1 and a cone
// x^2 + y^2 = z^2, both between z = dist and z = 1. They have end caps while ObjectFlag::Closed is set.
#pragma once

#include "geometry/object.h"

namespace corvel {

struct Cone : SceneObject {
    double dist = 0.0;  // the local z of the base, which is a cone's narrower end
};

extern const ObjectMethods ConeMethods;

// Ends that coincide are a fatal error. A cone of equal radii becomes a cylinder; a cylinder of radius 0 is
// degenerate: it is never hit and contains nothing.
Owned<Cone> Create_Cone(Vector3 apex, double apex_radius, Vector3 base, double base_radius);
Owned<Cone> Create_Cylinder(const Vector3& apex, const Vector3& base, double radius);

}  // namespace corvel
