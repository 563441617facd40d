// The fixed directions in which radiosity gathers light and photons bounce.
#pragma once

#include <array>
#include <cstddef>

#include "math/vector.h"

namespace corvel {

constexpr std::size_t hemisphere_direction_count = 1600;

// Unit vectors around +z. Their density follows the cosine of the angle to the pole, so the plain mean of the light
// they meet is what a diffuse surface receives; and however few are taken from the start, they are evenly spread.
const std::array<Vector3, hemisphere_direction_count>& Hemisphere_Directions();

}  // namespace corvel
