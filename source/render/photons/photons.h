// Photon mapping adds caustics, which rays from the eye cannot find. Before the picture is traced, photons are shot
// from the lights at the objects marked as targets, and are stored wherever they land after a reflection or refraction.
// The shader then takes the density of photons around a point for the light that arrives there.
#pragma once

namespace corvel {

// Shoots the frame's photons, or loads them. The scene's bounding tree must be ready.
void Build_Photon_Maps();

void Free_Photon_Maps();

}  // namespace corvel
