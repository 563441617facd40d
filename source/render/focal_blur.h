// Focal blur imitates a lens: a pixel is the mean of rays that start all over the aperture and meet in the plane in
// focus. Rays are added in batches until the mean is trustworthy or the camera's sample count is reached.
#pragma once

#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

inline bool focal_blur_on = false;

void Init_Focal_Blur();
void Free_Focal_Blur();

Colour Focal_Blur_Pixel(int x, int y);

// Moves a ray to one of the sample places on the lens, and aims it at the point where it would have crossed the plane
// in focus. The direction must still be of the length that the projection gave it.
void jitter_camera_ray(Vector3& origin, Vector3& direction, int sample);

}  // namespace corvel
