// Vectors of two, three and four doubles and their arithmetic.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace corvel {

// For indexing a Vector3.
enum Axis : int { X, Y, Z };
// For loops over the axes; each element can be used directly as a Vector3 index.
inline constexpr std::array all_axes{X, Y, Z};

struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // The index is not range-checked: X and Y pick their own component and any other value picks
    // z.
    constexpr double& operator[](int axis) { return axis == X ? x : axis == Y ? y : z; }
    constexpr double operator[](int axis) const { return axis == X ? x : axis == Y ? y : z; }
    // Compares exactly, with no tolerance, so results of rounded arithmetic seldom match and a
    // vector holding a NaN is unequal even to itself.
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

// clang-format off
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Multiplies component by component, unlike Dot and Cross: (1, 2, 3) * (4, 5, 6) is (4, 10, 18).
constexpr Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Divides component by component, so b needs three non-zero components if the result is to be
// finite.
constexpr Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
constexpr Vector3 operator*(const Vector3& v, double k) { return {v.x * k, v.y * k, v.z * k}; }
constexpr Vector3 operator*(double k, const Vector3& v) { return v * k; }
constexpr Vector3 operator/(const Vector3& v, double k) { return {v.x / k, v.y / k, v.z / k}; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
// The whole sum is built before a is assigned, so a and b may be the same vector. The other
// compound operators work the same way.
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& a, const Vector3& b) { return a = a * b; }
constexpr Vector3& operator*=(Vector3& v, double k) { return v = v * k; }
constexpr Vector3& operator/=(Vector3& v, double k) { return v = v / k; }
// clang-format on

constexpr Vector3 Uniform_Vector(double value) {
    return {value, value, value};
}

constexpr double Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and
    // swapping them gives (0, 0, -1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Needs no square root, so it is enough, and cheaper, where lengths are only compared with each
// other.
constexpr double Length_Squared(const Vector3& v) {
    return Dot(v, v);
}

inline double Length(const Vector3& v) {
    // The components are squared first, so one beyond about 1e154 gives infinity although its
    // length would fit a double.
    return std::sqrt(Length_Squared(v));
}

inline double Distance(const Vector3& a, const Vector3& b) {
    return Length(a - b);
}

// The vector must not be zero.
inline Vector3 Normalised(const Vector3& v) {
    return v / Length(v);
}

inline Vector3 Normalised_Or(const Vector3& v, const Vector3& if_zero) {
    const double length = Length(v);
    // A NaN length fails this test as well and gives if_zero, as does a vector so short that its
    // squares underflow to zero.
    return length > 0.0 ? v / length : if_zero;
}

constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    // Works per component, so the result may equal neither argument: (1, 5, 0) and (2, 3, 0) give
    // (1, 3, 0). A NaN in a is kept, while one in b is dropped, because std::min returns its first
    // argument when the comparison is false.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

inline Vector3 Abs(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

inline bool Is_Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Shares no conversion with Vector3, so the two cannot be mixed by accident.
struct UVVector {
    double u = 0.0;
    double v = 0.0;

    friend constexpr bool operator==(const UVVector&, const UVVector&) = default;
};

// clang-format off
constexpr UVVector operator+(const UVVector& a, const UVVector& b) { return {a.u + b.u, a.v + b.v}; }
constexpr UVVector operator-(const UVVector& a, const UVVector& b) { return {a.u - b.u, a.v - b.v}; }
constexpr UVVector operator*(const UVVector& a, double k) { return {a.u * k, a.v * k}; }
constexpr UVVector operator*(double k, const UVVector& a) { return a * k; }
constexpr UVVector operator/(const UVVector& a, double k) { return {a.u / k, a.v / k}; }
// clang-format on

struct Vector4 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double t = 0.0;

    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

}  // namespace corvel
