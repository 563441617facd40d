// The engine's colour, its arithmetic, and the four-byte form in which photons keep theirs.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "math/vector.h"

namespace corvel {

struct Colour {
    float red = 0.0F;
    float green = 0.0F;
    float blue = 0.0F;
    float filter = 0.0F;    // light that passes, tinted by the colour
    float transmit = 0.0F;  // light that passes untinted

    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

constexpr Colour Make_Colour(double red, double green, double blue, double filter = 0.0, double transmit = 0.0) {
    return {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), static_cast<float>(filter),
            static_cast<float>(transmit)};
}

// Red, green and blue travel as a Vector3 where a formula wants them in double precision or without the other two.
constexpr Colour Make_Colour(const Vector3& rgb, double filter = 0.0, double transmit = 0.0) {
    return Make_Colour(rgb.x, rgb.y, rgb.z, filter, transmit);
}

constexpr Vector3 Rgb(const Colour& colour) {
    return {colour.red, colour.green, colour.blue};
}

constexpr void Set_Rgb(Colour& colour, const Vector3& rgb) {
    colour = Make_Colour(rgb, colour.filter, colour.transmit);
}

// The operators act on all five components.
constexpr Colour operator+(const Colour& a, const Colour& b) {
    return {a.red + b.red, a.green + b.green, a.blue + b.blue, a.filter + b.filter, a.transmit + b.transmit};
}

constexpr Colour operator-(const Colour& a, const Colour& b) {
    return {a.red - b.red, a.green - b.green, a.blue - b.blue, a.filter - b.filter, a.transmit - b.transmit};
}

constexpr Colour operator*(const Colour& a, const Colour& b) {
    return {a.red * b.red, a.green * b.green, a.blue * b.blue, a.filter * b.filter, a.transmit * b.transmit};
}

constexpr Colour operator*(const Colour& c, double k) {
    return Make_Colour(c.red * k, c.green * k, c.blue * k, c.filter * k, c.transmit * k);
}

constexpr Colour operator/(const Colour& c, double k) {
    return Make_Colour(c.red / k, c.green / k, c.blue / k, c.filter / k, c.transmit / k);
}

// clang-format off
constexpr Colour operator*(double k, const Colour& c) { return c * k; }
constexpr Colour& operator+=(Colour& a, const Colour& b) { return a = a + b; }
constexpr Colour& operator*=(Colour& a, const Colour& b) { return a = a * b; }
constexpr Colour& operator*=(Colour& c, double k) { return c = c * k; }
constexpr Colour& operator/=(Colour& c, double k) { return c = c / k; }
// clang-format on

constexpr double Grey(const Colour& colour) {
    return 0.297 * colour.red + 0.589 * colour.green + 0.114 * colour.blue;
}

inline double Colour_Distance(const Colour& a, const Colour& b) {
    const Vector3 difference = Abs(Rgb(a) - Rgb(b));
    return difference.x + difference.y + difference.z;
}

inline double Colour_Distance_RGBF(const Colour& a, const Colour& b) {
    return Colour_Distance(a, b) + std::abs(double{a.filter} - b.filter);
}

// Clamps each component to 0..1; NaN becomes 0.
constexpr Colour Clip_Colour(const Colour& c) {
    const auto clip = [](float value) { return value > 1.0F ? 1.0F : value > 0.0F ? value : 0.0F; };
    return {clip(c.red), clip(c.green), clip(c.blue), clip(c.filter), clip(c.transmit)};
}

// Three mantissa bytes for red, green and blue, then their common exponent.
using SharedExponentColour = std::array<std::uint8_t, 4>;

SharedExponentColour Colour_To_Shared_Exponent(const Colour& colour);
Colour Shared_Exponent_To_Colour(const SharedExponentColour& bytes);

}  // namespace corvel
