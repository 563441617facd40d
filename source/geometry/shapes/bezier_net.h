// The sixteen control points of a bicubic Bezier surface, and the geometry that subdividing one needs.
#pragma once

#include <array>

#include "geometry/bsphere_tree.h"
#include "math/vector.h"

namespace corvel {

// net[i][j], with i along u and j along v.
using BezierNet = std::array<std::array<Vector3, 4>, 4>;

// About the average of the control points.
BoundingSphere bezier_control_sphere(const BezierNet& net);

// The halves of the surface, the one of lower parameter first.
std::array<BezierNet, 2> split_patch_u(const BezierNet& net);
std::array<BezierNet, 2> split_patch_v(const BezierNet& net);

// Whether all points lie closer than `flatness` to the plane of three corners; false when these span no plane.
bool patch_is_flat(const BezierNet& net, double flatness);

// dP/du x dP/dv, not normalised.
Vector3 patch_surface_normal(const BezierNet& net, const UVVector& at);

}  // namespace corvel
