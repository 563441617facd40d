// What a ray sees when it hits nothing: the background colour, through the layers of the sky sphere.
#pragma once

#include "geometry/ray.h"
#include "math/colour.h"

namespace corvel {

Colour Compute_Background_Colour(const Ray& ray);

}  // namespace corvel
