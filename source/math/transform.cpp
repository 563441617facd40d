/*
 * Builds 4x4 affine transforms as pairs of a matrix and its inverse, and supplies the matrix
 * algebra behind them. Scalings, translations and rotations write their inverse down directly,
 * which is cheaper and more exact than elimination or cofactors; an arbitrary matrix goes through
 * MInvers. Compound transforms start from one elementary step and append the others with
 * Compose_Transforms, so the order of those calls is the order in which a point undergoes the
 * steps.
 */
#include "math/transform.h"

#include <cmath>

#include "base/messages.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// The matrix without one row and one column.
Matrix3 submatrix(const Matrix4& m, int skipped_row, int skipped_column) {
    Matrix3 rest{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Indices from the skipped one onwards move up by one: with row 1 skipped, rows 0, 1,
            // 2 read 0, 2, 3.
            rest[row][column] = m[row < skipped_row ? row : row + 1][column < skipped_column ? column : column + 1];
        }
    }
    return rest;
}

// Wrapping the indices modulo 3 builds the sign in. For row 0, column 1 it gives m[1][2] * m[2][0]
// - m[1][0] * m[2][2], already the negated minor.
double cofactor(const Matrix3& m, int row, int column) {
    const auto at = [&](int down, int across) { return m[(row + down) % 3][(column + across) % 3]; };
    return at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
}

double determinant(const Matrix3& m) {
    return m[0][0] * cofactor(m, 0, 0) + m[0][1] * cofactor(m, 0, 1) + m[0][2] * cofactor(m, 0, 2);
}

double cofactor(const Matrix4& m, int row, int column) {
    const double minor = determinant(submatrix(m, row, column));
    // Cyclic indexing would not yield the sign for a 4x4 matrix, so the checkerboard is applied
    // here.
    return (row + column) % 2 == 0 ? minor : -minor;
}

// The transpose is the inverse only if the rows are orthonormal, so m must be a pure rotation
// without translation.
Transform orthogonal_transform(const Matrix4& m) {
    return {m, Matrix_Transpose(m)};
}

// Turns the axis `from` towards the axis `to`.
Transform plane_rotation(Axis from, Axis to, double degrees) {
    Matrix4 m = Matrix_Identity;
    m[from][from] = m[to][to] = std::cos(Radians(degrees));
    // Row `from` is the image of that axis: at 90 degrees it becomes the unit vector along `to`.
    m[from][to] = std::sin(Radians(degrees));
    m[to][from] = -m[from][to];
    return orthogonal_transform(m);
}

}  // namespace

Matrix4 Matrix_Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 product{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            for (int column = 0; column < 4; ++column) product[row][column] += a[row][k] * b[k][column];
        }
    }
    return product;
}

Matrix4 Matrix_Transpose(const Matrix4& m) {
    Matrix4 transpose{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) transpose[row][column] = m[column][row];
    }
    return transpose;
}

Matrix4 MInvers(const Matrix4& m) {
    double det = 0.0;
    for (int column = 0; column < 4; ++column) det += m[0][column] * cofactor(m, 0, column);
    if (det == 0.0 || std::isnan(det)) Report_Error("Singular matrix in MInvers.");

    Matrix4 inverse{};
    for (int row = 0; row < 4; ++row) {
        // The swapped indices transpose the cofactors, as an inverse requires; Invert_Matrix3
        // leaves them unswapped.
        for (int column = 0; column < 4; ++column) inverse[column][row] = cofactor(m, row, column) / det;
    }
    return inverse;
}

std::optional<Matrix3> Invert_Matrix3(const Matrix3& m, double least_determinant) {
    const double det = determinant(m);
    if (std::abs(det) < least_determinant) return std::nullopt;

    Matrix3 result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) result[row][column] = cofactor(m, row, column) / det;
    }
    return result;
}

Transform Make_Scaling_Transform(const Vector3& factors) {
    Transform scaling;
    for (const Axis axis : all_axes) {
        scaling.matrix[axis][axis] = factors[axis];
        // Factors must not be zero, or the inverse is not finite.
        scaling.inverse[axis][axis] = 1.0 / factors[axis];
    }
    return scaling;
}

Transform Make_Translation_Transform(const Vector3& offset) {
    Transform translation;
    translation.matrix[3] = {offset.x, offset.y, offset.z, 1.0};
    translation.inverse[3] = {-offset.x, -offset.y, -offset.z, 1.0};
    return translation;
}

Transform Make_Rotation_Transform(const Vector3& degrees) {
    // The cyclic pairs Y-Z, Z-X, X-Y give all three rotations the same handedness.
    Transform rotation = plane_rotation(Y, Z, degrees.x);
    Compose_Transforms(rotation, plane_rotation(Z, X, degrees.y));
    Compose_Transforms(rotation, plane_rotation(X, Y, degrees.z));
    return rotation;
}

Transform Make_Axis_Rotation_Transform(const Vector3& axis, double radians) {
    const auto [x, y, z] = Normalised(axis);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    return orthogonal_transform({{{x * x + c * (1.0 - x * x), x * y * t + z * s, x * z * t - y * s, 0.0},
                                  {x * y * t - z * s, y * y + c * (1.0 - y * y), y * z * t + x * s, 0.0},
                                  {x * z * t + y * s, y * z * t - x * s, z * z + c * (1.0 - z * z), 0.0},
                                  {0.0, 0.0, 0.0, 1.0}}});
}

Transform Make_Matrix_Transform(const Matrix4& m) {
    return {m, MInvers(m)};
}

Transform Make_Coordinate_Transform(const Vector3& origin, const Vector3& axis, double radius, double length) {
    // Near the z axis the cross product of z and `axis` shrinks to nothing and cannot serve as a
    // hinge, so x is used, with a tilt of exactly 0 or pi.
    const bool along_z = std::abs(axis.z) > 1.0 - epsilon;
    const Vector3 hinge = along_z ? Vector3{1.0, 0.0, 0.0} : Vector3{-axis.y, axis.x, 0.0};
    const double tilt = std::acos(along_z ? std::copysign(1.0, axis.z) : axis.z);

    // Scaling must come first, while the frame is still aligned with z and centred on zero; later
    // it would distort the tilt and move the origin.
    Transform placement = Make_Scaling_Transform({radius, radius, length});
    Compose_Transforms(placement, Make_Axis_Rotation_Transform(hinge, tilt));
    Compose_Transforms(placement, Make_Translation_Transform(origin));
    return placement;
}

void Compose_Transforms(Transform& first, const Transform& second) {
    first.matrix = Matrix_Multiply(first.matrix, second.matrix);
    // Undoing runs backwards, so the second inverse is applied first.
    first.inverse = Matrix_Multiply(second.inverse, first.inverse);
}

}  // namespace corvel
