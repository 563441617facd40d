// Patterns that measure a distance, an angle or the slope of the surface.
#pragma once

#include "math/vector.h"
#include "surface/pattern.h"

namespace corvel {

// These four fall from 1 at the centre to 0 at a distance of one unit.
double boxed_pattern(const Vector3& point);
double cylindrical_pattern(const Vector3& point);
double planar_pattern(const Vector3& point);
double spherical_pattern(const Vector3& point);

double onion_pattern(const Vector3& point);
double radial_pattern(const Vector3& point);
double spiral1_pattern(const Vector3& point, const TPattern& pattern);
double spiral2_pattern(const Vector3& point, const TPattern& pattern);

// 0 without a hit.
double slope_pattern(const Vector3& point, const SlopeValues& values, const Intersection* hit);

}  // namespace corvel
