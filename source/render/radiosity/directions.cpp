#include "render/radiosity/directions.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "math/numeric.h"

namespace corvel {

namespace {

// x and y run from -1 to 1, z from 0 to 1. At this precision the last bit of a platform's sine cannot matter.
using PackedDirection = std::array<std::uint8_t, 3>;

constexpr double largest_byte = 255.0;

constexpr std::array<PackedDirection, 8> opening{{{250, 127, 71},
                                                  {116, 109, 251},
                                                  {146, 45, 191},
                                                  {110, 249, 71},
                                                  {196, 182, 186},
                                                  {178, 16, 71},
                                                  {80, 150, 232},
                                                  {9, 127, 94}}};
constexpr PackedDirection closing{221, 117, 172};

// Flatter rays would mostly meet the surface they start from.
constexpr double least_height = 0.12;

// Chosen so that the generated directions balance the opening ones at the default ray count.
constexpr double first_turn = 0.2;

// The binary digits mirrored about the point: 1/2, 1/4, 3/4, 1/8 and so on.
double radical_inverse(std::size_t index) {
    double inverse = 0.0;
    for (double digit = 0.5; index != 0; index /= 2, digit *= 0.5) {
        if (index % 2 != 0) inverse += digit;
    }
    return inverse;
}

// Points spread evenly over the unit disc and lifted onto the hemisphere have the cosine's density. Turning by the
// golden ratio puts each into the widest gap that the earlier ones have left.
PackedDirection generate(std::size_t index) {
    const double radius_squared = (1.0 - Square(least_height)) * radical_inverse(index);
    const double radius = std::sqrt(radius_squared);
    const double azimuth = two_pi * (std::numbers::phi * static_cast<double>(index) + first_turn);
    const auto byte = [](double share) { return static_cast<std::uint8_t>(std::lround(share * largest_byte)); };
    return {byte(0.5 + 0.5 * radius * std::cos(azimuth)), byte(0.5 + 0.5 * radius * std::sin(azimuth)),
            byte(std::sqrt(1.0 - radius_squared))};
}

Vector3 unpack(const PackedDirection& bytes) {
    const auto [x, y, z] = bytes;
    return Normalised({x / largest_byte * 2.0 - 1.0, y / largest_byte * 2.0 - 1.0, z / largest_byte});
}

std::array<Vector3, hemisphere_direction_count> make_directions() {
    std::array<Vector3, hemisphere_direction_count> directions;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        directions[i] = unpack(i < opening.size() ? opening[i] : generate(i));
    }
    directions.back() = unpack(closing);
    return directions;
}

// Made as the program starts rather than at the first use: a function's static would hold the C++ library's guard
// while it is made, on whichever thread gets there first.
const std::array<Vector3, hemisphere_direction_count> directions = make_directions();

}  // namespace

const std::array<Vector3, hemisphere_direction_count>& Hemisphere_Directions() {
    return directions;
}

}  // namespace corvel
