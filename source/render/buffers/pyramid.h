// Projection through a point onto a square screen, as the light buffers and the vista buffer both need it. In pyramid
// space the point is the origin and looks along z, and it sees what has |x| <= z and |y| <= z.
#pragma once

#include <array>
#include <optional>

#include "math/vector.h"

namespace corvel {

// A part of the screen, which runs from -1 to 1 both ways.
struct ScreenWindow {
    UVVector lower;
    UVVector upper;
};

// These take points in pyramid space, and give nothing for what lies wholly outside the pyramid.
std::optional<ScreenWindow> Project_Triangle(const std::array<Vector3, 3>& vertices);
std::optional<ScreenWindow> Project_Box(const std::array<Vector3, 8>& corners);

}  // namespace corvel
