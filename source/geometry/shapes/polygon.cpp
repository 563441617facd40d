/*
 * Builds a flat polygon from scene points and finds where rays cross it. Creation fits a frame to
 * the points, flattens them into (u, v) edges in the frame's xy plane and makes the frame the
 * polygon's transform. A ray is later brought into that same space, cut with z = 0 and tested
 * against the edges by parity. Points that fit no single plane still get a placement, edges and a
 * box, but the degenerate flag turns rays away before any of these is used.
 */
#include "geometry/shapes/polygon.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/messages.h"
#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_distance = 1e-8;
constexpr double least_box_side = 1e-3;

// Counts the edges that cross the half-line from the point towards +u.
bool is_within_outlines(const PolygonData& edges, const UVVector& point) {
    bool odd = false;
    for (const auto& [a, b] : edges) {
        // An end level with the point counts as above. A corner where the outline passes through
        // that height is therefore counted once, and a level edge is skipped.
        const bool ends_above = b.v >= point.v;
        if ((a.v >= point.v) == ends_above) continue;
        // Finds the side without dividing. From (0, 0), an edge from (1, -1) to (1, 1) gives 0 >=
        // -2, which agrees with `ends_above` and flips the parity. The same edge at u = -1 gives 0
        // >= 2 and leaves it alone.
        odd ^= ((b.v - point.v) * (a.u - b.u) >= (b.u - point.u) * (a.v - b.v)) == ends_above;
    }
    return odd;
}

bool All_Polygon_Intersections(const Polygon& polygon, const Ray& ray, IntersectionStack& hits) {
    if (polygon.flags.has(ObjectFlag::Degenerate)) return false;
    Count_Test(TestRow::Polygon);

    const LocalRay local = To_Shape_Space(ray, *polygon.transform);
    if (std::abs(local.direction.z) < epsilon) return false;
    const double distance = -local.origin.z / local.direction.z;
    // Put as a negation so that a NaN is refused too. The limits apply to the distance in the
    // polygon's own space, which is turned into the ray's depth only for the hit.
    if (!(distance >= min_distance && distance <= max_distance)) return false;
    const Vector3 point = local.at(distance);
    if (!is_within_outlines(*polygon.edges, {point.x, point.y})) return false;

    Count_Success(TestRow::Polygon);
    return Push_If_Unclipped(hits, polygon, ray, local.depth(distance));
}

void Compute_Polygon_BBox(Polygon& polygon) {
    // The origin of the polygon's own space is its first point.
    Extent extent = Enclosing(empty_extent, Translation_Of(polygon.transform->matrix));
    for (const PolygonEdge& edge : *polygon.edges) {
        extent = Enclosing(extent, Transform_Point({edge.to.u, edge.to.v, 0.0}, *polygon.transform));
    }
    // A side that is too thin grows both ways: a polygon lying at z = 2 gets a box from 1.999 to
    // 2.001.
    for (const Axis axis : all_axes) {
        if (extent.upper[axis] - extent.lower[axis] >= least_box_side) continue;
        extent.lower[axis] -= least_box_side;
        extent.upper[axis] += least_box_side;
    }
    polygon.bbox = Make_BBox(extent);
}

void Transform_Polygon(Polygon& polygon, const Transform& transform) {
    Transform_Shape<Compute_Polygon_BBox>(polygon, transform);
    // Must follow the call above, because the normal is derived from the transform that the
    // polygon has by then.
    polygon.normal = Scene_Normal({0.0, 0.0, 1.0}, polygon);
}

// A right-angled frame at the first point, whose xy plane holds the first two independent directions from there.
std::optional<Transform> frame_of(std::span<const Vector3> points) {
    const Vector3 origin = points.front();
    // The squared length is compared, so with epsilon at 1e-10 two points must be more than 1e-5
    // apart.
    const auto is_apart = [&](const Vector3& point) { return Length_Squared(point - origin) > epsilon; };
    const auto second = std::ranges::find_if(points, is_apart);
    // When all points coincide, `second` is the end, this search is empty and `second` is not
    // dereferenced.
    const auto third = std::find_if(second, points.end(), [&](const Vector3& point) {
        return is_apart(point) && Length_Squared(Cross(*second - origin, point - origin)) > epsilon;
    });
    if (third == points.end()) return std::nullopt;

    // The points (0, 0, 0), (1, 0, 0) and (0, 1, 0) give the scene's own axes; the third point
    // ends up on +y. The axes are orthonormal rows, so the transpose below is their inverse.
    const Vector3 n = Normalised(Cross(*second - origin, *third - origin));
    const Vector3 x = Normalised(Cross(*third - origin, n));
    const Vector3 y = Cross(n, x);
    const Matrix4 axes{{{x.x, x.y, x.z, 0.0}, {y.x, y.y, y.z, 0.0}, {n.x, n.y, n.z, 0.0}, {0.0, 0.0, 0.0, 1.0}}};
    Transform frame{axes, Matrix_Transpose(axes)};
    Compose_Transforms(frame, Make_Translation_Transform(origin));
    return frame;
}

// Measured from the frame's origin first, which keeps a polygon far out in the scene as flat as it was given.
Vector3 in_frame(const Vector3& point, const Transform& frame) {
    return Inverse_Transform_Direction(point - Translation_Of(frame.matrix), frame);
}

PolygonData edges_of(std::span<const Vector3> points, const Transform& frame) {
    const auto flat = [&](std::size_t index) {
        const Vector3 local = in_frame(points[index], frame);
        return UVVector{local.x, local.y};
    };

    PolygonData edges;
    std::size_t start = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The closing edge ends at the start itself, so that rounding leaves no gap.
        const bool closes = Points_Coincide(points[i], points[start]);
        edges.push_back({flat(i - 1), flat(closes ? start : i)});
        // Skips to the next outline's first point, and the loop then steps to its second, so no
        // edge joins two outlines. For A B C A D E F D, closing at index 3 makes `start` 4, and
        // the next edge runs from 4 to 5.
        if (closes) start = ++i;
    }
    return edges;
}

constexpr ShapeMethods<Polygon> polygon_methods{
    .all_intersections = All_Polygon_Intersections,
    .normal = Flat_Normal<Polygon>,
    .transform = Transform_Polygon,
    .invert = No_Invert<Polygon>,
};

}  // namespace

constinit const ObjectMethods PolygonMethods = Make_Methods<polygon_methods>();

bool Points_Coincide(const Vector3& a, const Vector3& b) {
    const Vector3 gap = Abs(a - b);
    return gap.x < epsilon && gap.y < epsilon && gap.z < epsilon;
}

Owned<Polygon> Create_Polygon(std::span<const Vector3> points) {
    Owned<Polygon> polygon = Create_Shape<Polygon>("polygon", PolygonMethods);
    const auto ignore = [&](const char* reason) {
        polygon->flags.set(ObjectFlag::Degenerate);
        Report_Warning(0, "%s", reason);
    };

    const std::optional<Transform> frame = frame_of(points);
    if (frame) {
        for (const Vector3& point : points) {
            if (std::abs(in_frame(point, *frame).z) <= epsilon) continue;
            ignore("Points in polygon are not co-planar. Ignoring polygons.");
        }
    } else {
        ignore("Points in polygon are co-linear. Ignoring polygon.");
    }

    // Without a frame, the first point alone places the polygon, so that the steps below still
    // have a transform to work with.
    const Transform placement = frame.value_or(Make_Translation_Transform(points.front()));
    polygon->edges = Make_Shared<const PolygonData>("polygon points", edges_of(points, placement));
    Transform_Polygon(*polygon, placement);
    return polygon;
}

}  // namespace corvel
