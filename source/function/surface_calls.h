// What user functions need from the surfaces, which lie above them. surface/function_sources.cpp supplies it.
#pragma once

#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

struct Pigment;

// Noise from 0 to 1, by generator 1, 2 or 3; generator 0 is the scene's own.
double Function_Noise(const Vector3& point, int generator);

// The value of the pigment's pattern at a point, after its warps.
double Function_Pattern_Value(const Pigment& pattern, const Vector3& point);

Colour Function_Pigment_Colour(const Pigment& pigment, const Vector3& point);

}  // namespace corvel
