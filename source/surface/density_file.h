// A density file (.df3) is a box of byte samples that fills the unit cube.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/memory.h"
#include "math/vector.h"

namespace corvel {

struct DensityGrid {
    std::array<int, 3> size{};
    Array<std::uint8_t> samples;  // x fastest, then y, then z; those a short file lacks count as 0
};

struct Density_File {
    static constexpr int nearest = 0;
    static constexpr int trilinear = 1;

    Shared<DensityGrid> grid;
    int interpolation = nearest;  // any other number makes the density 0
};

Density_File Read_Density_File(const std::string& name);

// In 0..1; 0 outside the unit cube.
double density_file_pattern(const Vector3& point, const Density_File& file);

}  // namespace corvel
