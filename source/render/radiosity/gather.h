// Measures the indirect light at a point by tracing a fan of rays over the hemisphere above it. The surfaces that
// those rays meet ask for indirect light in their turn, one Radiosity_Depth further down and with less care.
#pragma once

#include "math/vector.h"
#include "render/radiosity/octree.h"

namespace corvel {

// A point that wants indirect light. Both normals face the ray that found it.
struct AmbientPoint {
    Vector3 point;
    Vector3 normal;           // the surface's own; no ray leaves on its far side
    Vector3 sampling_normal;  // the axis of the fan: the same, or the perturbed normal
    double weight = 1.0;      // the most that its light can add to the pixel
};

struct GatheredSample {
    RadiositySample sample;
    bool worth_keeping = false;  // not if it was taken so deep in a crack that it says nothing of any other point
};

GatheredSample Gather_Radiosity_Sample(const AmbientPoint& place);

}  // namespace corvel
