// Small irregular displacements of antialiasing samples, which trade the remaining stair-steps for noise.
#pragma once

#include <span>

#include "math/vector.h"

namespace corvel {

// The sequence runs on through the frames of an animation, and starts over with each run.
void Restart_Jitter();

// The next displacement for a sample of pixel (x, y), each component within half of `range` times the Jitter_Amount.
// It is zero when jitter is off.
UVVector Next_Jitter(int x, int y, double range);

// The values that the displacements are drawn from, each within [-0.5, 0.5).
std::span<const float> Jitter_Table();

}  // namespace corvel
