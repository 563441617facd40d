/*
 * Turns camera-ray positions and object outlines into pixel indices through one shared image plane
 * that runs from -1 to 1 both ways. Init_Vista_Projection prepares the scaled axes that the other
 * functions measure against, so it has to come first. Rays and outlines then take separate routes
 * to a place on that plane and meet again in to_pixel, which gives both the same rounding and
 * clamping. An object whose outline cannot be projected ends up with a default ScreenRect.
 */
#include "render/buffers/vista_projection.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "geometry/shapes/box.h"
#include "geometry/shapes/height_field.h"
#include "geometry/shapes/triangle.h"
#include "math/numeric.h"
#include "render/buffers/pyramid.h"

namespace corvel {
namespace {

// The three dot products are coordinates only because the axes are perpendicular, which
// Init_Vista_Projection checks.
Vector3 to_camera_axes(const VistaProjection& vista, const Vector3& offset) {
    return {Dot(offset, vista.across), Dot(offset, vista.upwards), Dot(offset, vista.forwards)};
}

template <std::size_t count>
std::array<Vector3, count> To_Vista_Space(const VistaProjection& vista, std::array<Vector3, count> points) {
    for (Vector3& point : points) point = to_camera_axes(vista, point - vista.eye);
    return points;
}

// Rows run down while v runs up, hence the minus sign. With a width of 800, u = 0 gives column
// 400, and u = 1 gives 800, which is clamped to 799.
Pixel to_pixel(const VistaProjection& vista, const UVVector& place) {
    const auto index = [](double share, int size) { return std::clamp(Saturate_To_Int(share * size), 0, size - 1); };
    return {index(0.5 + 0.5 * place.u, vista.width), index(0.5 - 0.5 * place.v, vista.height)};
}

// A turned box or height field covers much less than its bounding box does.
std::array<Vector3, 8> outer_corners(const SceneObject& object, const Extent& bounding_box) {
    std::array<Vector3, 8> corners;
    // These corners are in the object's own space and still need its transform below; the bounding
    // box in the last branch is returned without one.
    if (object.methods == &BoxMethods) {
        corners = Corners({static_cast<const Box&>(object).corner1, static_cast<const Box&>(object).corner2});
    } else if (object.methods == &HFieldMethods) {
        corners = Corners(static_cast<const HeightField&>(object).box);
    } else {
        return Corners(bounding_box);
    }
    if (object.transform) {
        for (Vector3& corner : corners) corner = Transform_Point(corner, *object.transform);
    }
    return corners;
}

std::optional<ScreenWindow> project_in_perspective(const VistaProjection& vista, const SceneObject& object,
                                                   const Extent& box) {
    // The three points outline a triangle more tightly than the eight corners of its box would.
    if (Is_Triangle(object))
        return Project_Triangle(To_Vista_Space(vista, static_cast<const Triangle&>(object).points));
    return Project_Box(To_Vista_Space(vista, outer_corners(object, box)));
}

std::optional<ScreenWindow> Project_Vista_Orthographic(const VistaProjection& vista, const Extent& box) {
    Extent seen = empty_extent;
    for (const Vector3& corner : To_Vista_Space(vista, Corners(box))) seen = Enclosing(seen, corner);
    // Depth serves just to reject what lies wholly behind the eye. The window is returned
    // unclipped, as to_pixel clamps it later.
    if (Is_Empty(Overlap(seen, {{-1.0, -1.0, 0.0}, {1.0, 1.0, huge_value}}))) return std::nullopt;
    return ScreenWindow{{seen.lower.x, seen.lower.y}, {seen.upper.x, seen.upper.y}};
}

}  // namespace

VistaProjection Init_Vista_Projection(const Camera& camera, int width, int height) {
    // Both vectors are normalised first, so the tolerance applies to the cosine of their angle
    // whatever their lengths.
    const auto askew = [](const Vector3& a, const Vector3& b) {
        return std::abs(Dot(Normalised(a), Normalised(b))) > epsilon;
    };
    if (askew(camera.up, camera.right) || askew(camera.direction, camera.right) || askew(camera.direction, camera.up)) {
        Report_Error("Cannot use non-perpendicular camera vectors with vista buffer.");
    }
    // Dividing by the squared length makes a dot product count in units of the vector itself. The
    // factor 2 is there because the image reaches half of `right` to either side: an offset of
    // right / 2 gives 2 * 0.5 = 1, the edge.
    return {.eye = camera.location,
            .across = 2.0 * camera.right / Length_Squared(camera.right),
            .upwards = 2.0 * camera.up / Length_Squared(camera.up),
            .forwards = camera.direction / Length_Squared(camera.direction),
            .orthographic = camera.type == CameraType::Orthographic,
            .width = width,
            .height = height};
}

std::optional<Pixel> Pixel_Of_Ray(const VistaProjection& vista, const Ray& ray) {
    // Orthographic rays are told apart by where they start, perspective rays by where they point.
    const Vector3 seen = to_camera_axes(vista, vista.orthographic ? ray.origin - vista.eye : ray.direction);
    const UVVector place = UVVector{seen.x, seen.y} * (vista.orthographic ? 1.0 : 1.0 / seen.z);
    // The test is phrased as a negation so that a NaN, which 0 times infinity gives when seen.x
    // and seen.z are both 0, is rejected too.
    if (!(std::abs(place.u) < 1.0 && std::abs(place.v) < 1.0)) return std::nullopt;
    return to_pixel(vista, place);
}

ScreenRect Project_Vista_Object(const VistaProjection& vista, const SceneObject& object, const Extent& box) {
    const std::optional<ScreenWindow> window =
        vista.orthographic ? Project_Vista_Orthographic(vista, box) : project_in_perspective(vista, object, box);
    if (!window) return {};

    // Far more than a ray's place and an outline can disagree by, and far less than a pixel.
    constexpr double margin = 1e-6;
    // The first row comes from the upper v and the last row from the lower v, because rows count
    // downwards.
    const Pixel first = to_pixel(vista, {window->lower.u - margin, window->upper.v + margin});
    const Pixel last = to_pixel(vista, {window->upper.u + margin, window->lower.v - margin});
    return {first.column, first.row, last.column, last.row};
}

}  // namespace corvel
