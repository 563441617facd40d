/*
 * Gives boxes and spheres one interface for crossing, normal and containment, choosing by kind and
 * reporting sphere crossings in the box's format with no faces set.
 */
#include "geometry/shapes/container.h"

#include <algorithm>
#include <cmath>

#include "geometry/shapes/sphere.h"
#include "math/numeric.h"

namespace corvel {

Container Box_Container(const Vector3& corner1, const Vector3& corner2) {
    return {Container::Kind::Box, {Min(corner1, corner2), Max(corner1, corner2)}, {}, 0.0};
}

Container Sphere_Container(const Vector3& centre, double radius) {
    // The absolute radius keeps the lower corner of the extent below the upper one.
    const Vector3 reach = Uniform_Vector(std::abs(radius));
    return {Container::Kind::Sphere, {centre - reach, centre + reach}, centre, std::abs(radius)};
}

std::optional<BoxCrossing> Cross_Container(const Container& container, const Vector3& origin,
                                           const Vector3& direction) {
    if (container.kind == Container::Kind::Box) {
        return Intersect_Box(origin, direction, container.extent.lower, container.extent.upper);
    }
    // The sphere test gets a unit direction, so its distances are divided by the original length
    // to become depths: with a direction of length 2, a distance of 6 is depth 3.
    const double stretch = Length(direction);
    const auto crossing = Sphere_Crossing(origin, direction / stretch, container.centre, Square(container.radius));
    if (!crossing) return std::nullopt;
    return BoxCrossing{std::max(crossing->entry / stretch, 0.0), crossing->exit / stretch, BoxFace::None,
                       BoxFace::None};
}

// A box needs the face that was crossed, and None is fatal there; a sphere ignores it.
Vector3 Container_Normal(const Container& container, const Vector3& point, BoxFace face) {
    return container.kind == Container::Kind::Box ? Box_Face_Normal(face) : point - container.centre;
}

bool Container_Holds(const Container& container, const Vector3& point) {
    if (container.kind == Container::Kind::Box) return Contains(container.extent, point);
    return Length_Squared(point - container.centre) <= Square(container.radius);
}

}  // namespace corvel
