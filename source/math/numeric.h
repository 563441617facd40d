// Constants and scalar helpers, among them the conversions to integer that are defined for every double.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace corvel {

inline constexpr double pi = std::numbers::pi;
inline constexpr double two_pi = 2.0 * pi;
inline constexpr double half_pi = 0.5 * pi;

// The engine's general tolerance, and its stand-in for "no such value".
inline constexpr double epsilon = 1e-10;
inline constexpr double huge_value = 1e17;

template <typename T>
constexpr T Square(T value) {
    return value * value;
}

constexpr double Radians(double degrees) {
    return degrees * (pi / 180.0);
}

constexpr double Degrees(double radians) {
    return radians * (180.0 / pi);
}

// Rounding can carry a cosine or sine just past 1.
inline double Safe_Acos(double cosine) {
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

inline double Safe_Asin(double sine) {
    return std::asin(std::clamp(sine, -1.0, 1.0));
}

// Truncates; values out of range give the nearest int, NaN gives 0.
constexpr int Saturate_To_Int(double value) {
    using Limits = std::numeric_limits<int>;
    if (value > Limits::min() && value < Limits::max()) return static_cast<int>(value);
    return value > 0.0 ? Limits::max() : value < 0.0 ? Limits::min() : 0;
}

// Truncates and keeps the low 32 bits; NaN and values beyond 64 bits give 0.
constexpr std::int32_t Wrap_To_Int32(double value) {
    constexpr double limit = 0x1p63;
    return value > -limit && value < limit ? static_cast<std::int32_t>(static_cast<std::int64_t>(value)) : 0;
}

}  // namespace corvel
