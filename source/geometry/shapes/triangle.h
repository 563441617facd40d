// Flat and smooth triangles: single faces without an inside, kept in scene coordinates. A ray is intersected with the
// plane, and the hit tested in the coordinate plane onto which the triangle projects largest.
#pragma once

#include <array>

#include "geometry/object.h"

namespace corvel {

struct Triangle : SceneObject {
    // The plane is normal . p + distance = 0.
    Vector3 normal{0.0, 1.0, 0.0};
    double distance = 0.0;
    Axis dominant_axis = Y;

    // The first two points change places where that makes the projection run anticlockwise.
    bool is_swapped = false;
    std::array<UVVector, 3> projected;
    std::array<Vector3, 3> points;
};

struct SmoothTriangle : Triangle {
    std::array<Vector3, 3> vertex_normals;
    Vector3 perp;        // perp . (p - points[0]) is 0 at the first point and 1 on the opposite edge
    Axis edge_axis = X;  // along which that edge is longest
};

extern const ObjectMethods TriangleMethods;
extern const ObjectMethods SmoothTriangleMethods;

inline bool Is_Triangle(const SceneObject& object) {
    return object.methods == &TriangleMethods || object.methods == &SmoothTriangleMethods;
}

// A triangle without area gets ObjectFlag::Degenerate and is never hit. So does a smooth one whose vertex normals are
// not all on one side of it.
Owned<Triangle> Create_Triangle(const std::array<Vector3, 3>& points);
Owned<SmoothTriangle> Create_Smooth_Triangle(const std::array<Vector3, 3>& points,
                                             const std::array<Vector3, 3>& vertex_normals);

// How far `x` lies on the way from the vertex `a` (0) to the line through `b` and `c` (1).
double Vertex_Edge_Ratio(const Vector3& x, const Vector3& a, const Vector3& b, const Vector3& c);

}  // namespace corvel
