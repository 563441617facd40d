// The sphere. Translations, rotations and even scalings are folded into its centre and radius, so that the common case
// needs no matrix; any other transform makes it an ellipsoid, the same sphere seen through a shape transform.
#pragma once

#include <optional>

#include "geometry/object.h"

namespace corvel {

struct Sphere : SceneObject {
    Vector3 centre;
    double radius = 1.0;
};

extern const ObjectMethods SphereMethods;
extern const ObjectMethods EllipsoidMethods;

Owned<Sphere> Create_Sphere(const Vector3& centre, double radius);

struct SphereCrossing {
    double entry;  // negative when the ray starts inside
    double exit;
};

// Where a ray of unit direction crosses a sphere that is not behind it.
std::optional<SphereCrossing> Intersect_Sphere(const Vector3& origin, const Vector3& direction, const Vector3& centre,
                                               double radius_squared);

// The same for a sphere that is only a container: it leaves the statistics of spheres alone.
std::optional<SphereCrossing> Sphere_Crossing(const Vector3& origin, const Vector3& direction, const Vector3& centre,
                                              double radius_squared);

}  // namespace corvel
