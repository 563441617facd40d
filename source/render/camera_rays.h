// Makes the rays that start at the camera: the current eye's line of sight, bent by the lens and the camera's normal,
// and inside whatever objects the camera is in.
#pragma once

#include "geometry/ray.h"

namespace corvel {

// Where in the picture the latest camera ray was aimed.
struct CameraSample {
    double x = 0.0;
    double y = 0.0;
    double squeeze = 1.0;  // see LineOfSight
};

inline CameraSample last_camera_sample;

// Once per frame, after focal blur has been set up.
void Init_Camera_Rays();

// The ray through a position in the current eye's picture, counted in pixels from the upper left; null where the
// camera has none. It is valid until the next call.
const Ray* create_ray(double x, double y, int lens_sample);

}  // namespace corvel
