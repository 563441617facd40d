// The sixteen control points of a bicubic Bezier surface, and the geometry that subdividing one needs.
#pragma once

#include <array>

#include "geometry/bsphere_tree.h"
#include "math/vector.h"

namespace corvel {

// net[i][j], with i along u and j along v.
using BezierNet = std::array<std::array<Vector3, 4>, 4>;

// About the average of the control points.
BoundingSphere Bezier_Control_Sphere(const BezierNet& net);

// The halves of the surface, the one of lower parameter first.
std::array<BezierNet, 2> Split_Patch_U(const BezierNet& net);
std::array<BezierNet, 2> Split_Patch_V(const BezierNet& net);

// Whether all points lie closer than `flatness` to the plane of three corners; false when these span no plane.
bool Patch_Is_Flat(const BezierNet& net, double flatness);

// dP/du x dP/dv, not normalised.
Vector3 Patch_Surface_Normal(const BezierNet& net, const UVVector& at);

}  // namespace corvel
