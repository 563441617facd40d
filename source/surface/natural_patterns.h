// Patterns made from noise and waves: stone, wood and water.
#pragma once

#include "math/vector.h"
#include "surface/pattern.h"

namespace corvel {

double marble_pattern(const Vector3& point, const TPattern& pattern);
double agate_pattern(const Vector3& point, const TPattern& pattern);
double granite_pattern(const Vector3& point, const TPattern& pattern);
double wood_pattern(const Vector3& point, const TPattern& pattern);
double wrinkles_pattern(const Vector3& point, const TPattern& pattern);
double dents_pattern(const Vector3& point, const TPattern& pattern);
double ripples_pattern(const Vector3& point, const TPattern& pattern);
double waves_pattern(const Vector3& point, const TPattern& pattern);
double leopard_pattern(const Vector3& point);

// The classic turbulence as one number, scaled by its x amount; 0 when the pattern has none.
double Scalar_Turbulence(const Vector3& point, const TPattern& pattern);

// At the source itself this is 1, so that it can be divided by.
double Distance_From_Wave_Source(const Vector3& point, const WaveSource& source);

}  // namespace corvel
