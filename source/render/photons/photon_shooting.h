// Fires photons from the lights. Each target's bounding sphere, as a light sees it, is covered with rings of jittered
// rays, from the centre outwards.
#pragma once

#include "scene/light_source.h"

namespace corvel {

// About how many surface photons the light would leave with the spacing now set.
double Estimate_Photon_Count(const LightSource& light);

void Shoot_Photons_At_Targets(const LightSource& light);

}  // namespace corvel
