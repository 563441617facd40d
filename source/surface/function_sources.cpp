// Noise, patterns and pigments as user functions call them.
#include "function/surface_calls.h"
#include "surface/noise.h"
#include "surface/pigment.h"
#include "surface/warp.h"

namespace corvel {

double Function_Noise(const Vector3& point, int generator) {
    return Noise(point, static_cast<NoiseGenerator>(generator));
}

// Evaluate_TPat gets a point that has already been through the pattern's warps. A function has no
// hit to offer, hence the null.
double Function_Pattern_Value(const Pigment& pattern, const Vector3& point) {
    return Evaluate_TPat(pattern, Warp_Point(point, pattern), nullptr);
}

// The point is handed over unwarped, unlike above.
Colour Function_Pigment_Colour(const Pigment& pigment, const Vector3& point) {
    return Compute_Pigment(pigment, point, nullptr).colour;
}

}  // namespace corvel
