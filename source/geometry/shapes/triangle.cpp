/*
 * Intersects rays with flat and smooth triangles whose points are kept in scene space.
 * Compute_Triangle derives the plane, the axis to drop and the projected corners, so that
 * Intersect_Triangle needs just one plane depth and three edge tests in two dimensions. The edge
 * tests rely on the corners turning one way, which Compute_Triangle arranges by swapping the first
 * two when needed. A transform moves the points and then derives everything again. Triangles
 * flagged Degenerate take no further part in either.
 */
#include "geometry/shapes/triangle.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>
#include <utility>

#include "geometry/shape_support.h"

namespace corvel {
namespace {

// Stops a ray that leaves the triangle from hitting it again at its start.
constexpr double min_depth = 1e-6;

template <typename Shape>
constexpr bool is_smooth = std::same_as<Shape, SmoothTriangle>;

// Ties go to the later axis.
Axis longest_axis(const Vector3& v) {
    const Vector3 size = Abs(v);
    return size.x > size.y && size.x > size.z ? X : size.y > size.z ? Y : Z;
}

UVVector project(const Vector3& point, Axis dropped) {
    // Dropping Z keeps (x, y), Y keeps (x, z) and X keeps (y, z). The caller drops the longest
    // axis of the normal, so the projection cannot flatten the triangle to a line.
    return {dropped == X ? point.y : point.x, dropped == Z ? point.y : point.z};
}

bool is_right_of_edge(const UVVector& point, const UVVector& from, const UVVector& to) {
    // The comparison is strict, so a point exactly on an edge still belongs to the triangle and
    // neighbours sharing the edge leave no gap. For the edge (0, 0) to (1, 0), the point (0.5, -1)
    // gives 1 > 0 and is to the right.
    return (to.v - point.v) * (to.u - from.u) > (to.u - point.u) * (to.v - from.v);
}

std::optional<double> Intersect_Triangle(const Triangle& triangle, const Ray& ray) {
    // The plane and projected corners may not have been computed for such a triangle.
    if (triangle.flags.has(ObjectFlag::Degenerate)) return std::nullopt;

    const double approach = Dot(triangle.normal, ray.direction);
    if (std::abs(approach) < epsilon) return std::nullopt;
    const double depth = -(Dot(triangle.normal, ray.origin) + triangle.distance) / approach;
    // Written as a negation so that a depth that is not a number is rejected too.
    if (!(depth >= min_depth && depth <= max_distance)) return std::nullopt;

    const UVVector point = project(ray.at(depth), triangle.dominant_axis);
    const auto& [a, b, c] = triangle.projected;
    if (is_right_of_edge(point, a, b) || is_right_of_edge(point, b, c) || is_right_of_edge(point, c, a)) {
        return std::nullopt;
    }
    return depth;
}

template <typename Shape>
bool All_Triangle_Intersections(const Shape& triangle, const Ray& ray, IntersectionStack& hits) {
    const std::optional<double> depth = Intersect_Triangle(triangle, ray);
    // The depth is read only after the count has reported a hit, so the order of the two operands
    // matters.
    return Counted(TestRow::Triangle, depth.has_value()) && Push_If_Unclipped(hits, triangle, ray, *depth);
}

// Blends along the far edge, where the line from the first point through the hit meets it, then along that line.
Vector3 Smooth_Triangle_Normal(const SmoothTriangle& triangle, const Intersection& hit) {
    const auto& [p1, p2, p3] = triangle.points;
    const auto& [n1, n2, n3] = triangle.vertex_normals;
    // `perp` is scaled so that this is 0 at the first point and 1 on the far edge.
    const double outwards = Dot(hit.point - p1, triangle.perp);
    // At the first point itself the division below would fail, and the blend there is simply n1.
    if (outwards < epsilon) return Normalised(n1);

    const Axis k = triangle.edge_axis;
    // Dividing by `outwards` carries the hit on to the far edge, and one coordinate is enough to
    // find the fraction from p2 to p3. With both fractions 0.5, the blend is n1 / 2 + n2 / 4 + n3
    // / 4.
    const double along_edge = ((hit.point[k] - p1[k]) / outwards + p1[k] - p2[k]) / (p3[k] - p2[k]);
    return Normalised_Or(n1 + outwards * ((n2 - n1) + along_edge * (n3 - n2)), triangle.normal);
}

void Compute_Triangle_BBox(Triangle& triangle) {
    const auto& [a, b, c] = triangle.points;
    // A triangle square to an axis would otherwise have a box of no thickness.
    const Vector3 margin = Uniform_Vector(epsilon);
    triangle.bbox = Make_BBox({Min(Min(a, b), c) - margin, Max(Max(a, b), c) + margin});
}

template <typename Shape>
void swap_first_points(Shape& triangle) {
    std::swap(triangle.points[0], triangle.points[1]);
    std::swap(triangle.projected[0], triangle.projected[1]);
    // A vertex normal must stay with its point, or the blend would mix up the corners.
    if constexpr (is_smooth<Shape>) std::swap(triangle.vertex_normals[0], triangle.vertex_normals[1]);
    triangle.is_swapped = !triangle.is_swapped;
}

void prepare_blending(SmoothTriangle& triangle) {
    const auto& [p1, p2, p3] = triangle.points;
    const Vector3 edge = Normalised(p2 - p3);
    const Vector3 altitude = edge * Dot(p1 - p3, edge) - (p1 - p3);
    // The altitude runs from the first point to the far edge. Dividing by its squared length makes
    // the dot product with it a fraction of that distance.
    triangle.perp = altitude / Length_Squared(altitude);
    // The longest axis of the far edge keeps the divisor p3[k] - p2[k] away from zero.
    triangle.edge_axis = longest_axis(p3 - p2);

    const auto all_face = [&](const Vector3& side) {
        return std::ranges::all_of(triangle.vertex_normals, [&](const Vector3& n) { return Dot(n, side) > 0.0; });
    };
    // Vertex normals must lie strictly on one side of the face. A zero normal fails both tests, so
    // it also makes the triangle degenerate.
    if (!all_face(triangle.normal) && !all_face(-triangle.normal)) triangle.flags.set(ObjectFlag::Degenerate);
}

template <typename Shape>
void Compute_Triangle(Shape& triangle) {
    // The normal follows the order in which the scene gave the points.
    if (triangle.is_swapped) swap_first_points(triangle);
    const auto& [p1, p2, p3] = triangle.points;
    // The points (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, -1), so corners that turn left as
    // seen from above face down.
    const Vector3 normal = Cross(p1 - p2, p3 - p2);
    // Catches points on one line and coordinates that are not numbers. It leaves before the box
    // and the plane are set.
    if (!(Length(normal) > 0.0)) return triangle.flags.set(ObjectFlag::Degenerate);

    triangle.normal = Normalised(normal);
    triangle.distance = -Dot(triangle.normal, p1);
    triangle.dominant_axis = longest_axis(triangle.normal);
    auto& flat = triangle.projected;
    for (std::size_t i = 0; i < flat.size(); ++i) flat[i] = project(triangle.points[i], triangle.dominant_axis);
    // Puts the inside to the left of all three edges, as Intersect_Triangle expects. The normal is
    // already fixed and does not turn with the swap.
    if (is_right_of_edge(flat[2], flat[0], flat[1])) swap_first_points(triangle);

    // Must follow the swap, since the blend starts from whichever point is now first.
    if constexpr (is_smooth<Shape>) prepare_blending(triangle);
    Compute_Triangle_BBox(triangle);
}

template <typename Shape>
void Transform_Triangle(Shape& triangle, const Transform& transform) {
    if (triangle.flags.has(ObjectFlag::Degenerate)) return;
    for (Vector3& point : triangle.points) point = Transform_Point(point, transform);
    if constexpr (is_smooth<Shape>) {
        for (Vector3& normal : triangle.vertex_normals) normal = Transform_Normal(normal, transform);
    }
    Compute_Triangle(triangle);
}

// Unlike a general transform, a scaling brings the vertex normals back to equal weight.
void Scale_Smooth_Triangle(SmoothTriangle& triangle, const Vector3&, const Transform& scaling) {
    Transform_Triangle(triangle, scaling);
    // Only the lengths change here, so the check of the normals' sides in prepare_blending still
    // holds.
    for (Vector3& normal : triangle.vertex_normals) normal = Normalised_Or(normal, {});
}

// No inside test is named, as a triangle encloses no volume.
constexpr ShapeMethods<Triangle> triangle_methods{
    .all_intersections = All_Triangle_Intersections<Triangle>,
    .normal = Flat_Normal<Triangle>,
    .transform = Transform_Triangle<Triangle>,
    .invert = No_Invert<Triangle>,
};

constexpr ShapeMethods<SmoothTriangle> smooth_triangle_methods{
    .all_intersections = All_Triangle_Intersections<SmoothTriangle>,
    .normal = Smooth_Triangle_Normal,
    .scale = Scale_Smooth_Triangle,
    .transform = Transform_Triangle<SmoothTriangle>,
    .invert = No_Invert<SmoothTriangle>,
};

}  // namespace

constinit const ObjectMethods TriangleMethods = Make_Methods<triangle_methods>();
constinit const ObjectMethods SmoothTriangleMethods = Make_Methods<smooth_triangle_methods>();

Owned<Triangle> Create_Triangle(const std::array<Vector3, 3>& points) {
    Owned<Triangle> triangle = Create_Shape<Triangle>("triangle", TriangleMethods, ObjectType::Patch);
    triangle->points = points;
    Compute_Triangle(*triangle);
    return triangle;
}

Owned<SmoothTriangle> Create_Smooth_Triangle(const std::array<Vector3, 3>& points,
                                             const std::array<Vector3, 3>& vertex_normals) {
    auto triangle = Create_Shape<SmoothTriangle>("smooth triangle", SmoothTriangleMethods, ObjectType::Patch);
    triangle->points = points;
    triangle->vertex_normals = vertex_normals;
    // Equal lengths give the corners equal weight in the blend. A zero normal stays zero and is
    // caught later.
    for (Vector3& normal : triangle->vertex_normals) normal = Normalised_Or(normal, {});
    Compute_Triangle(*triangle);
    // Compute_Triangle returns without a box when the points lie on one line, so the box is set
    // here for that case.
    Compute_Triangle_BBox(*triangle);
    return triangle;
}

// The ratio of the areas that x and b span with the edge's direction. Having no tolerance, it suits any size.
double Vertex_Edge_Ratio(const Vector3& x, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 whole = Cross(b - a, b - c);
    const double size = Length_Squared(whole);
    // The result is 0 at a and 1 at b, at c and along the line through them; x halfway from a to
    // that line gives 0.5. Points on one line span no area and give 0 instead of a division by
    // zero.
    return size > 0.0 ? Dot(Cross(x - a, b - c), whole) / size : 0.0;
}

}  // namespace corvel
