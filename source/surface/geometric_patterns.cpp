/*
 * Turns a point into a number by plain geometry: its distance from a plane, an axis or the origin,
 * its angle about an axis, or the lean of the surface normal. The spirals add an angle to a
 * distance, so that a line of equal value winds outwards. Some results, such as those of the
 * spirals, are not brought into 0..1 here.
 */
#include "surface/geometric_patterns.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"
#include "surface/geometry_queries.h"
#include "surface/natural_patterns.h"
#include "surface/wrapping.h"

namespace corvel {
namespace {

double fade_with(double distance) {
    return distance > 1.0 ? 0.0 : 1.0 - distance;
}

double distance_from_z_axis(const Vector3& point) {
    return std::sqrt(Square(point.x) + Square(point.y));
}

// From -y through +x, 0 to 2 pi.
double angle_about_z_axis(const Vector3& point) {
    const double radius = distance_from_z_axis(point);
    if (radius == 0.0) return 0.0;
    const double elevation = Safe_Asin(point.y / radius);
    // The arcsine covers only half a turn, so the side with negative x is mirrored: (1, 0) gives
    // pi / 2 and (-1, 0) gives 3 pi / 2.
    return point.x >= 0.0 ? elevation + half_pi : 3.0 * half_pi - elevation;
}

double in_range_of(const SlopeTerm& term, double measurement) {
    return term.range != 0.0 ? (measurement - term.low) / term.range : measurement;
}

double wrapped(double value) {
    // fmod keeps the sign of its argument, so -0.25 needs the added 1 to become 0.75.
    return value < 0.0 ? std::fmod(value, 1.0) + 1.0 : std::fmod(value, 1.0);
}

}  // namespace

double boxed_pattern(const Vector3& point) {
    return fade_with(std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}));
}

double cylindrical_pattern(const Vector3& point) {
    return fade_with(Distance_From_Y_Axis(point));
}

double planar_pattern(const Vector3& point) {
    return fade_with(std::abs(point.y));
}

double spherical_pattern(const Vector3& point) {
    return fade_with(Length(point));
}

double onion_pattern(const Vector3& point) {
    return std::fmod(Length(point), 1.0);
}

double radial_pattern(const Vector3& point) {
    constexpr double axis_tolerance = 0.001;
    if (std::abs(point.x) < axis_tolerance && std::abs(point.z) < axis_tolerance) return 0.25;
    // Runs from 0.25 to 1.25; a point on +z has the angle 0 and gives 0.5 + 0.25 = 0.75.
    return (std::atan2(point.x, point.z) + pi) * (1.0 / two_pi) + 0.25;
}

double spiral1_pattern(const Vector3& point, const TPattern& pattern) {
    // One full turn adds the number of arms, so with a whole number the seam at -y vanishes once
    // the value is taken modulo 1.
    const double turns = angle_about_z_axis(point) * std::get<SpiralValues>(pattern.values).arms * (1.0 / two_pi);
    return distance_from_z_axis(point) + turns + Scalar_Turbulence(point, pattern) + point.z;
}

double spiral2_pattern(const Vector3& point, const TPattern& pattern) {
    return triangle_wave_value(distance_from_z_axis(point)) + triangle_wave_value(spiral1_pattern(point, pattern));
}

double slope_pattern(const Vector3& point, const SlopeValues& values, const Intersection* hit) {
    if (!hit) return 0.0;
    const auto& [slope, altitude] = values;
    const double angle = Safe_Asin(Dot(Perturbed_Normal_Of(*hit), slope.direction));
    // With unit vectors, a normal along the direction gives 1, one at right angles to it 0.5 and
    // one against it 0, before the range is applied.
    const double steepness = in_range_of(slope, (angle * (2.0 / pi) + 1.0) * 0.5);

    // Level ground gives exactly 1, which must select the top of the map rather than wrap round to the bottom.
    if (altitude.weight == 0.0f) return steepness == 1.0 ? 1.0 - epsilon : wrapped(steepness);
    const double height = in_range_of(altitude, Dot(point, altitude.direction));
    const double value = steepness * slope.weight + height * altitude.weight;
    // Rounding can carry a weighted sum just past 1; it too must stay at the top of the map.
    return value >= 1.0 && value < 1.0 + epsilon ? value - epsilon : wrapped(value);
}

}  // namespace corvel
