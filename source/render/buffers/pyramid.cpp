#include "render/buffers/pyramid.h"

#include <algorithm>
#include <span>

#include "math/numeric.h"

namespace corvel {
namespace {

// The outward normals of the pyramid's sides.
constexpr std::array<Vector3, 4> sides{{{-1, 0, -1}, {1, 0, -1}, {0, -1, -1}, {0, 1, -1}}};

constexpr std::array<std::array<int, 3>, 1> triangle_faces{{{0, 1, 2}}};
constexpr std::array<std::array<int, 4>, 6> box_faces{
    {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 3, 7, 5}, {0, 2, 6, 4}}};

struct ConvexPolygon {
    // Each side adds at most one point to a quadrilateral, or half as many again when rounding has bent it.
    std::array<Vector3, 20> points;
    std::size_t count = 0;

    void add(const Vector3& point) { points[count++] = point; }
    std::span<const Vector3> corners() const { return std::span(points).first(count); }
};

ConvexPolygon clipped(const ConvexPolygon& polygon, const Vector3& side) {
    ConvexPolygon rest;
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const Vector3& from = polygon.points[i];
        const Vector3& to = polygon.points[(i + 1) % polygon.count];
        const double from_height = Dot(side, from);
        const double to_height = Dot(side, to);
        if (from_height <= 0.0) rest.add(from);
        if (from_height * to_height < 0.0) rest.add(from + (to - from) * (from_height / (from_height - to_height)));
    }
    return rest;
}

// Cuts the polygon to the pyramid, by the method of Sutherland and Hodgman.
ConvexPolygon Project_Bounding_Slab(ConvexPolygon polygon) {
    for (const Vector3& side : sides) polygon = clipped(polygon, side);
    return polygon;
}

// The apex itself is seen in every direction.
void widen(std::optional<ScreenWindow>& window, std::span<const Vector3> points) {
    for (const Vector3& point : points) {
        const UVVector place = UVVector{point.x, point.y} * (1.0 / point.z);
        const ScreenWindow seen = point.z > epsilon ? ScreenWindow{place, place} : ScreenWindow{{-1, -1}, {1, 1}};
        if (!window) window = seen;
        window->lower = {std::min(window->lower.u, seen.lower.u), std::min(window->lower.v, seen.lower.v)};
        window->upper = {std::max(window->upper.u, seen.upper.u), std::max(window->upper.v, seen.upper.v)};
    }
}

// One bit for each side that the point lies beyond.
unsigned sides_passed(const Vector3& p) {
    return (-p.x > p.z ? 1U : 0U) | (p.x > p.z ? 2U : 0U) | (-p.y > p.z ? 4U : 0U) | (p.y > p.z ? 8U : 0U);
}

// Most bodies lie wholly inside or wholly beyond one side; only the others need their faces cut.
template <typename Faces>
std::optional<ScreenWindow> project_body(std::span<const Vector3> points, const Faces& faces) {
    unsigned passed_by_all = ~0U;
    unsigned passed_by_any = 0;
    for (const Vector3& point : points) {
        passed_by_all &= sides_passed(point);
        passed_by_any |= sides_passed(point);
    }
    std::optional<ScreenWindow> window;
    if (passed_by_any == 0) {
        widen(window, points);
    } else if (passed_by_all == 0) {
        for (const auto& face : faces) {
            ConvexPolygon polygon;
            for (const int corner : face) polygon.add(points[corner]);
            widen(window, Project_Bounding_Slab(polygon).corners());
        }
    }
    return window;
}

}  // namespace

std::optional<ScreenWindow> Project_Triangle(const std::array<Vector3, 3>& vertices) {
    return project_body(vertices, triangle_faces);
}

std::optional<ScreenWindow> Project_Box(const std::array<Vector3, 8>& corners) {
    return project_body(corners, box_faces);
}

}  // namespace corvel
