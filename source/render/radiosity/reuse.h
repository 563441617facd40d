// Estimates the indirect light at a point from the samples around it. A sample counts the less, the further away it is
// compared with the distance of its own surroundings, and the more its surface is turned from the point's.
#pragma once

#include "math/vector.h"
#include "render/radiosity/octree.h"

namespace corvel {

struct RadiosityQuery {
    Vector3 point;
    Vector3 normal;
    int depth = 1;
    double error_bound = 0.0;  // of the top level; it doubles with each further bounce
};

struct RadiosityAverage {
    Vector3 weighted_sum;
    double weight = 0.0;
    int count = 0;  // of the samples accepted

    // There must be at least one sample.
    Vector3 illuminance() const { return weighted_sum / weight; }
};

RadiosityAverage Reuse_Radiosity_Samples(const Octree& tree, RadiosityQuery query);

}  // namespace corvel
