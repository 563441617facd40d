// The box or sphere within which an isosurface or a parametric surface is searched for, in the shape's own space.
#pragma once

#include <optional>

#include "geometry/bounding_box.h"
#include "geometry/shapes/box.h"

namespace corvel {

struct Container {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    Extent extent{Uniform_Vector(-1.0), Uniform_Vector(1.0)};  // the box itself, or the one around the sphere
    Vector3 centre;
    double radius = 0.0;
};

Container Box_Container(const Vector3& corner1, const Vector3& corner2);
Container Sphere_Container(const Vector3& centre, double radius);

// The direction may have any length. The entry depth is never negative, and a sphere has no faces.
std::optional<BoxCrossing> Cross_Container(const Container& container, const Vector3& origin, const Vector3& direction);

// At a point on its wall; not normalised.
Vector3 Container_Normal(const Container& container, const Vector3& point, BoxFace face);

// The walls count as inside.
bool Container_Holds(const Container& container, const Vector3& point);

}  // namespace corvel
