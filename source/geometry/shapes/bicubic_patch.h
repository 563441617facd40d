// The bicubic Bezier patch. It is divided until the pieces are flat enough, and each piece is met as two triangles
// with the true surface's normals at their corners. Transforms act on the control points.
#pragma once

#include <array>

#include "geometry/object.h"
#include "geometry/shapes/bezier_net.h"

namespace corvel {

enum class PatchType { SubdividedPerRay, PrecomputedTree };

struct PatchSurface {
    PatchType type = PatchType::SubdividedPerRay;
    int u_steps = 0;  // the most halvings in each direction
    int v_steps = 0;
    double flatness = 0.0;
    BezierNet control_points;
    std::array<UVVector, 4> uv_corners{{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}};
};

struct BezierTree;

struct BicubicPatch : SceneObject {
    PatchSurface surface;
    mutable Shared<const BezierTree> tree;  // built for the first ray, so that moving and copying cost nothing
};

extern const ObjectMethods BicubicPatchMethods;

Owned<BicubicPatch> Create_Bicubic_Patch(const PatchSurface& surface);

}  // namespace corvel
