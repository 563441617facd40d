#include "surface/tiling_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "math/numeric.h"
#include "surface/random.h"

namespace corvel {
namespace {

// Moves the joints off whole coordinates, where floors and walls usually lie and rounding would speckle them.
constexpr double joint_shift = 0.001;

double fraction(double value) {
    return value - std::floor(value);
}

Vector3 shifted_cube(const Vector3& point) {
    return {std::floor(point.x + joint_shift), std::floor(point.y + joint_shift), std::floor(point.z + joint_shift)};
}

// The hexagon tiling repeats over a grid of six by six cells.
struct HexagonAxis {
    int cell;
    double within;
};

HexagonAxis locate_in_hexagons(double scaled) {
    const double wrapped = scaled - 6.0 * std::floor(scaled / 6.0);
    const int cell = std::max(Saturate_To_Int(wrapped), 0) % 6;
    return {cell, wrapped - cell};
}

}  // namespace

double checker_pattern(const Vector3& point) {
    const Vector3 cube = shifted_cube(point);
    return Wrap_To_Int32(cube.x + cube.y + cube.z) & 1;
}

double brick_pattern(const Vector3& point, const BrickValues& brick) {
    const Vector3 at = (point + Uniform_Vector(brick.mortar + joint_shift)) / brick.size;
    const Vector3 joint = Uniform_Vector(brick.mortar) / brick.size;
    if (fraction(at.y) <= joint.y) return 0.0;

    // Each course is shifted by half a brick: along x in one, along z in the next.
    const bool upper_course = fraction(at.y * 0.5) > 0.5;
    if (fraction(upper_course ? at.x + 0.5 : at.x) <= joint.x) return 0.0;
    if (fraction(upper_course ? at.z : at.z + 0.5) <= joint.z) return 0.0;
    return 1.0;
}

double hexagon_pattern(const Vector3& point) {
    using Column = std::array<int, 6>;
    static constexpr Column outer{0, 1, 1, 2, 2, 0};
    static constexpr Column middle{2, 2, 0, 0, 1, 1};
    static constexpr Column below_diagonal{0, 2, 1, 0, 2, 1};
    static constexpr Column above_diagonal{2, 1, 0, 2, 1, 0};
    constexpr double period_in_z = 5.196152424;           // 3 sqrt(3)
    constexpr double rows_per_unit = 1.1547005380918363;  // 2 / sqrt(3)

    const HexagonAxis x = locate_in_hexagons(2.0 * std::abs(point.x));
    const HexagonAxis z = locate_in_hexagons((point.z >= 0.0 ? point.z : period_in_z + point.z) * rows_per_unit);
    if (x.cell == 0 || x.cell == 5) return outer[z.cell];
    if (x.cell == 2 || x.cell == 3) return middle[z.cell];

    // The slanting edges cross the remaining cells from corner to corner, alternately rising and falling.
    const double run = (x.cell + z.cell) % 2 == 1 ? 1.0 - x.within : x.within;
    return z.within / (run == 0.0 ? 0.0001 : run) < 1.0 ? below_diagonal[z.cell] : above_diagonal[z.cell];
}

double cells_pattern(const Vector3& point) {
    return std::min(Cube_Sequence(shifted_cube(point)).next_fraction(), 1.0);
}

double quilt_cubic(double t, const QuiltedValues& quilt) {
    const double s = 1.0 - t;
    return (3.0 * (t * s * s * quilt.control0 + s * t * t * quilt.control1) + t * t * t) * 1.154700538;
}

double quilted_pattern(const Vector3& point, const QuiltedValues& quilt) {
    const Vector3 from_centre{fraction(point.x) - 0.5, fraction(point.y) - 0.5, fraction(point.z) - 0.5};
    const Vector3 bulge = Abs(from_centre * quilt_cubic(Length(from_centre), quilt));
    return (bulge.x + bulge.y + bulge.z) * (1.0 / 3.0);
}

}  // namespace corvel
