// The box: the solid between two corners, aligned with the axes of its own space. It takes a shape transform only
// once it is rotated or sheared. Its ray test also serves the shapes that live in a box-shaped container.
#pragma once

#include <optional>

#include "geometry/object.h"

namespace corvel {

struct Box : SceneObject {
    Vector3 corner1{-1.0, -1.0, -1.0};  // the lower one on every axis
    Vector3 corner2{1.0, 1.0, 1.0};
};

extern const ObjectMethods BoxMethods;

// Any two opposite corners.
Owned<Box> Create_Box(const Vector3& a, const Vector3& b);

enum class BoxFace { None, LowX, HighX, LowY, HighY, LowZ, HighZ };

// The outward unit normal. BoxFace::None is a fatal error.
Vector3 Box_Face_Normal(BoxFace face);

struct BoxCrossing {
    double entry = 0.0;  // stays 0 when the ray starts inside
    double exit = bound_huge;
    BoxFace entry_face = BoxFace::None;
    BoxFace exit_face = BoxFace::None;
};

// The ray is in the box's space, and its direction may have any length. Where it crosses an edge, it gets the face
// that it meets more squarely.
std::optional<BoxCrossing> Intersect_Box(const Vector3& origin, const Vector3& direction, const Vector3& corner1,
                                         const Vector3& corner2);

}  // namespace corvel
