// Affine transforms. Points are row vectors multiplied on the left, so the translation is in the fourth row and the
// product a * b applies a first.
#pragma once

#include <array>
#include <optional>

#include "math/vector.h"

namespace corvel {

using Matrix3 = std::array<std::array<double, 3>, 3>;
using Matrix4 = std::array<std::array<double, 4>, 4>;

inline constexpr Matrix4 Matrix_Identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// A matrix and its inverse, always kept in step.
struct Transform {
    Matrix4 matrix = Matrix_Identity;
    Matrix4 inverse = Matrix_Identity;
};

Matrix4 Matrix_Multiply(const Matrix4& a, const Matrix4& b);
Matrix4 Matrix_Transpose(const Matrix4& m);

// A singular matrix is a fatal error.
Matrix4 MInvers(const Matrix4& m);

// The inverse of the transpose; nothing when the determinant's magnitude is below `least_determinant`.
std::optional<Matrix3> Invert_Matrix3(const Matrix3& m, double least_determinant = 1e-10);

Transform Make_Scaling_Transform(const Vector3& factors);
Transform Make_Translation_Transform(const Vector3& offset);
// About x, then y, then z.
Transform Make_Rotation_Transform(const Vector3& degrees);
Transform Make_Axis_Rotation_Transform(const Vector3& axis, double radians);
Transform Make_Matrix_Transform(const Matrix4& m);
// Takes the unit frame along z to one at `origin` along the unit vector `axis`, `radius` across and `length` long.
Transform Make_Coordinate_Transform(const Vector3& origin, const Vector3& axis, double radius, double length);

// Makes `first` the transform that applies itself and then `second`.
void Compose_Transforms(Transform& first, const Transform& second);

constexpr Vector3 Times_Matrix(const Vector3& v, const Matrix4& m) {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

constexpr Vector3 Times_Transposed_Matrix(const Vector3& v, const Matrix4& m) {
    return {v.x * m[0][0] + v.y * m[0][1] + v.z * m[0][2], v.x * m[1][0] + v.y * m[1][1] + v.z * m[1][2],
            v.x * m[2][0] + v.y * m[2][1] + v.z * m[2][2]};
}

constexpr Vector3 Translation_Of(const Matrix4& m) {
    return {m[3][0], m[3][1], m[3][2]};
}

constexpr Vector3 Transform_Point(const Vector3& point, const Transform& transform) {
    return Times_Matrix(point, transform.matrix) + Translation_Of(transform.matrix);
}

constexpr Vector3 Inverse_Transform_Point(const Vector3& point, const Transform& transform) {
    return Times_Matrix(point, transform.inverse) + Translation_Of(transform.inverse);
}

constexpr Vector3 Transform_Direction(const Vector3& direction, const Transform& transform) {
    return Times_Matrix(direction, transform.matrix);
}

constexpr Vector3 Inverse_Transform_Direction(const Vector3& direction, const Transform& transform) {
    return Times_Matrix(direction, transform.inverse);
}

// Normals come back unnormalised.
constexpr Vector3 Transform_Normal(const Vector3& normal, const Transform& transform) {
    return Times_Transposed_Matrix(normal, transform.inverse);
}

constexpr Vector3 Inverse_Transform_Normal(const Vector3& normal, const Transform& transform) {
    return Times_Transposed_Matrix(normal, transform.matrix);
}

}  // namespace corvel
