// The superellipsoid (|x|^a + |y|^a)^b + |z|^c = 1, which fills more or less of the cube from -1 to 1. It is
// intersected numerically, by sampling the ray where it crosses the cube and the nine planes of symmetry.
#pragma once

#include "geometry/object.h"

namespace corvel {

struct Superellipsoid : SceneObject {
    double a = 2.0;
    double b = 1.0;
    double c = 2.0;
};

extern const ObjectMethods SuperellipsoidMethods;

// Exponents near 0 give a cube, 1 a sphere, 2 an octahedron, and larger ones a star.
Owned<Superellipsoid> Create_Superellipsoid(double east_west, double north_south);

}  // namespace corvel
