// The general surface of second degree, whose inside is where its polynomial is not positive. Every transform is
// folded into the ten coefficients, so rays are tested directly in the scene.
#pragma once

#include "geometry/object.h"

namespace corvel {

struct Quadric : SceneObject {
    Vector3 square_terms;  // of x^2, y^2, z^2
    Vector3 mixed_terms;   // of xy, xz, yz
    Vector3 linear_terms;  // of x, y, z
    double constant = 0.0;
    bool auto_bounded = false;  // Compute_Quadric_BBox has replaced the box
};

extern const ObjectMethods QuadricMethods;

Owned<Quadric> Create_Quadric(const Vector3& square_terms, const Vector3& mixed_terms, const Vector3& linear_terms,
                              double constant);

}  // namespace corvel
