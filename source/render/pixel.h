// From a position in the current eye's picture to its colour.
#pragma once

#include "math/colour.h"

namespace corvel {

// The clipped colour seen through a position; transparent black where the camera has no ray. `lens_sample` chooses
// the place on the lens when focal blur is on.
Colour Trace_Camera_Ray(double x, double y, int lens_sample = 0);

// The same, gamma-corrected: antialiasing compares and averages what the viewer will see.
Colour Trace_Sample(double x, double y);

// Traces a pixel by one ray or by focal blur, counts and times it, and tells the front end before and after.
void Trace_Pixel(int x, int y, Colour& colour);

}  // namespace corvel
