// Where points and objects fall in the image of a perspective or orthographic camera.
#pragma once

#include <optional>

#include "geometry/object.h"
#include "render/buffers/projected_tree.h"
#include "scene/camera.h"

namespace corvel {

struct VistaProjection {
    Vector3 eye;
    // The camera's vectors, scaled so that the image lies at depth 1 and runs from -1 to 1.
    Vector3 across;
    Vector3 upwards;
    Vector3 forwards;
    bool orthographic = false;
    int width = 0;
    int height = 0;
};

struct Pixel {
    int column;
    int row;
};

// Camera vectors that are not perpendicular are a fatal error.
VistaProjection Init_Vista_Projection(const Camera& camera, int width, int height);

// Nothing for a ray that passes outside the image.
std::optional<Pixel> Pixel_Of_Ray(const VistaProjection& vista, const Ray& ray);

// The pixels that an object with this box may cover.
ScreenRect Project_Vista_Object(const VistaProjection& vista, const SceneObject& object, const Extent& box);

}  // namespace corvel
