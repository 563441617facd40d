// Cellular noise: every unit cube of space holds one point at a random place, and space is divided among them.
#pragma once

#include "math/vector.h"
#include "surface/pattern.h"

namespace corvel {

// The nearest of those points, where the distance is the sum over the axes of |difference| to the power `metric`.
Vector3 Nearest_Cell_Point(const Vector3& point, double metric);

// In 0..1.
double crackle_pattern(const Vector3& point, const TPattern& pattern);

}  // namespace corvel
