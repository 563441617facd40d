// Soft shadows. An area light is a grid of places to which shadow rays are sent; where the corners of a patch of the
// grid agree, the places between them are not tested.
#pragma once

#include "geometry/ray.h"
#include "scene/light_source.h"

namespace corvel {

// What arrives of the colour, on average over the light's area. `path` leads to the light's centre.
Vector3 Shadow_Test_Area_Light(const LightSource& light, const LightPath& path, const Ray& eye_ray,
                               const Vector3& point, const Vector3& colour);

void Free_Light_Grid();

}  // namespace corvel
