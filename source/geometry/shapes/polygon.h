// The polygon: a flat face without an inside, bounded by one or more outlines in its own plane z = 0. A point belongs
// to it when it lies within an odd number of them.
#pragma once

#include <span>

#include "geometry/object.h"

namespace corvel {

struct PolygonEdge {
    UVVector from;
    UVVector to;
};

using PolygonData = Array<PolygonEdge>;

struct Polygon : SceneObject {
    Vector3 normal{0.0, 0.0, 1.0};  // in the scene
    Shared<const PolygonData> edges;
};

extern const ObjectMethods PolygonMethods;

// Whether two points agree closely enough, 1e-10 in each coordinate, to close an outline.
bool Points_Coincide(const Vector3& a, const Vector3& b);

// Each outline ends by repeating its first point. Points that span no plane, or more than one, draw a warning and
// make the polygon degenerate.
Owned<Polygon> Create_Polygon(std::span<const Vector3> points);

}  // namespace corvel
