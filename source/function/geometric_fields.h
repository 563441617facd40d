// Internal functions built from distances, angles and Gaussian clouds. An unnamed parameter is accepted without effect.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "function/arithmetic.h"
#include "function/loop_poll.h"
#include "math/numeric.h"

namespace corvel::fields {

struct PlanePoint {
    double x;
    double y;
};

// A positive angle turns from the x axis towards the y axis, so (1, 0) turned by pi / 2 becomes
// (0, 1).
inline PlanePoint turned(PlanePoint p, double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine * p.x - sine * p.y, sine * p.x + cosine * p.y};
}

// The squares are formed before the root is taken, so a coordinate of 1e200 already gives
// infinity.
inline double norm(double a, double b) {
    return std::sqrt(a * a + b * b);
}

inline double radius(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Where a point meets a plane curve that is extruded along z or, when `revolve` is positive, tilted and swept about
// the y axis at a distance.
inline PlanePoint profile_point(double x, double y, double z, double revolve, double distance, double degrees) {
    // Written as a negation so that a NaN for `revolve` also selects the extruded curve, for which
    // z has no influence.
    if (!(revolve > 0.0)) return {x, y};
    // The origin of the curve's plane lies on a circle of radius `distance` around the y axis.
    // With a distance of 5, the point (3, 1, 4) has norm 5 and becomes (0, 1).
    const PlanePoint point{norm(x, z) - distance, y};
    const double radians = Radians(degrees);
    return radians != 0.0 ? turned(point, radians) : point;
}

// The distance measure of a cross-section: square for shape 0, round for 1, a diamond for 2.
inline double section(double u, double v, double shape) {
    // The general formula gives the same value for shape 1, with inner powers of 2 and an outer
    // power of 1 / 2, so this is a shortcut. Shape 0 needs its own case because 2 / shape would
    // divide by zero; the maximum is the limit the formula tends to. For u = 3 and v = 4 the
    // shapes 0, 1 and 2 yield 4, 5 and 7.
    if (shape == 1.0) return norm(u, v);
    if (shape == 0.0) return std::max(std::abs(u), std::abs(v));
    return std::pow(std::pow(std::abs(u), 2 / shape) + std::pow(std::abs(v), 2 / shape), shape / 2);
}

// The x of a point moved off the y axis, where it has no azimuth.
inline double off_axis(double x, double z, double nudge = 1e-6) {
    // Just x is replaced, and just when neither coordinate counts as true; z stays as it is. Some
    // callers use the result for an angle alone, while curled_drop and flat_coil go on with the
    // changed x.
    return Is_True(x) || Is_True(z) ? x : nudge;
}

// fmod keeps the sign of the value, so a negative remainder is lifted by one period: -1 with
// period 3 gives 2. The period must be positive for the result to start at 0.
inline double wrapped(double value, double period) {
    const double remainder = std::fmod(value, period);
    return remainder >= 0.0 ? remainder : remainder + period;
}

// With x as the first argument the angle starts at the positive z axis and grows towards positive
// x, so (1, 0, 0) gives pi / 2.
inline double azimuth(double x, double /*y*/, double z) {
    return std::atan2(x, z);
}

// Runs from 0 on the positive y axis through pi / 2 in the plane y = 0 to pi on the negative y
// axis.
inline double polar_angle(double x, double y, double z) {
    return std::atan2(norm(x, z), y);
}

inline double ball(double x, double y, double z, double size) {
    return radius(x, y, z) - size;
}

// The factors multiply the coordinates, so a larger one makes the shape narrower: with a = 2 the
// level 1 crosses the x axis at 0.5.
inline double scaled_radius(double x, double y, double z, double a, double b, double c) {
    return std::sqrt(a * a * x * x + b * b * y * y + c * c * z * z);
}

// The inner norm measures how far the point is from the y axis, and the outer one its distance
// from the circle of radius `major` in the plane y = 0. With major 3 and minor 1, the point (4, 0,
// 0) gives 0.
inline double ring(double x, double y, double z, double major, double minor) {
    return norm(y, norm(x, z) - major) - minor;
}

// Measures the distance from a core box that is smaller than the outer one by `edge` on every
// side, which rounds edges and corners. Inside the core all three excesses are clamped to 0, so
// the value is constant there; the extra 1e-6 keeps it negative even when `edge` is 0.
inline double soft_box(double x, double y, double z, double edge, double half_x, double half_y, double half_z) {
    const auto beyond = [edge](double v, double half) { return std::max(std::abs(v) - (half - edge), 0.0); };
    return radius(beyond(x, half_x), beyond(y, half_y), beyond(z, half_z)) - edge - 1e-6;
}

// Positive inside and negative outside, the reverse of `ball`. e shapes the cross-section in x and
// y, n the profile along z, and neither may be 0 because both are divisors. With e = n = 1 the
// result is 1 - radius.
inline double squared_ball(double x, double y, double z, double e, double n) {
    const double across = std::pow(std::pow(std::abs(x), 2 / e) + std::pow(std::abs(y), 2 / e), e / n);
    return 1 - std::pow(std::pow(std::abs(z), 2 / n) + across, n / 2);
}

inline double twin_blobs(double x, double y, double z, double gap, double strength1, double sharpness1,
                         double strength2, double sharpness2) {
    // Density falls from 1 at the centre to 0 at a distance of 1 / sharpness, so a sharpness of 2
    // reaches 0.5. The minimum is needed because the outer square would otherwise make the density
    // rise again farther out.
    const auto density = [&](double centre, double sharpness) {
        return Square(1 - std::min(sharpness * sharpness * (Square(x - centre) + y * y + z * z), 1.0));
    };
    return -(density(-gap / 2, sharpness1) * strength1 + density(gap / 2, sharpness2) * strength2);
}

inline double twin_clouds(double x, double y, double z, double gap, double falloff, double strength, double threshold) {
    // The clouds sit at x = 0 and x = gap, not symmetrically about the origin as in twin_blobs.
    // They have no outer limit, so both contribute at any distance until exp underflows.
    const auto cloud = [&](double centre) { return std::exp(-falloff * (Square(x - centre) + y * y + z * z)); };
    return threshold - strength * (cloud(0.0) + cloud(gap));
}

// Three clouds, drawn out along y, z and x.
inline std::array<double, 3> axis_clouds(double x, double y, double z, double thinness, double falloff) {
    // `thinness` weighs the two directions across the cloud but not the one along it. With a
    // thinness of 4 the cloud reaches twice as far along its axis as across it.
    const auto cloud = [&](double a, double b, double along) {
        return std::exp(-falloff * ((a * a + b * b) * thinness + along * along));
    };
    return {cloud(x, z, y), cloud(x, y, z), cloud(y, z, x)};
}

inline double cloud_union(double x, double y, double z, double thinness, double falloff, double strength,
                          double threshold) {
    // The densest cloud alone decides, so with a positive strength the region below zero is the
    // union of the three clouds.
    return threshold - strength * std::ranges::max(axis_clouds(x, y, z, thinness, falloff));
}

inline double cloud_core(double x, double y, double z, double thinness, double falloff, double strength,
                         double threshold) {
    // The thinnest density decides, which leaves the part that the three clouds have in common.
    return threshold - strength * std::ranges::min(axis_clouds(x, y, z, thinness, falloff));
}

inline double cloud_sum(double x, double y, double z, double thinness, double falloff, double strength,
                        double threshold) {
    // Adding the densities blends the clouds where they meet. At the origin each is 1, so the
    // value there is threshold - 3 * strength, against threshold - strength for the union.
    const auto [a, b, c] = axis_clouds(x, y, z, thinness, falloff);
    return threshold - strength * (a + b + c);
}

inline double pierced_cloud(double x, double y, double z, double thinness, double falloff, double strength,
                            double core_falloff, double core_strength) {
    const auto [a, b, c] = axis_clouds(x, y, z, thinness, falloff);
    // The round core counts against the three clouds, and no threshold is added. At the origin the
    // result is strength * (3 - core_strength).
    return -strength * (core_strength * std::exp(-core_falloff * (x * x + y * y + z * z)) - a - b - c);
}

inline double fading_waves(double x, double y, double z, double height, double x_frequency, double z_frequency,
                           double falloff) {
    // The height of the point above a rippled sheet. The waves fade with the squared distance from
    // the y axis, and at the origin the result is -height.
    return y - height * std::cos(x_frequency * x) * std::cos(z_frequency * z) * std::exp(-falloff * (x * x + z * z));
}

inline double orbital(double x, double y, double z, double /*unused*/) {
    const double across = norm(off_axis(x, z), z);
    const double cosine = std::cos(std::atan2(across, y));
    const double r = norm(y, across);
    // The last factor changes sign on a cone around the y axis, and squaring the wave below makes
    // both signs count alike. Near the origin r is almost 0, so the function returns about 1.2
    // there.
    const double wave = 4 * r * r * std::exp(-2 * r * 0.33333333) * (3 * cosine * cosine - 1);
    return -0.1 * (wave * wave - 12);
}

inline double curled_drop(double x, double y, double z, double size) {
    x = off_axis(x, z, 0.0001);
    // The spine is a circle of radius 0.75 * size around x = -size / 4, so it crosses the x axis
    // at size / 2, the centre of the head, and at -size.
    const double from_spine = norm(y, norm(x + size / 4, z) - 0.75 * size);
    // The half angle makes the cosine fall from 1 towards positive x to 0 towards negative x,
    // which tapers the tail to nothing. The minimum with z cuts away the half of the tail below z
    // = 0.
    const double tail = std::min(0.5 * size * std::cos(std::atan2(z, x) / 2) - from_spine, z);
    const double head = size / 2 - radius(x - size / 2, y, z);
    return -std::max(tail, head);
}

inline double coiled_ring(double x, double y, double z, double major, double turns, double strands, double ripple,
                          double thickness, double coil_radius, double flatness, double lobes, double lobe_stretch,
                          double twist) {
    const double across = norm(x, z);
    const double around = std::atan2(off_axis(x, z), z);
    const double tube_angle = std::atan2(across - major, y);
    const double from_circle = norm(across - major, y);
    // The phase is centred on 0 at the middle of a strand. Whole numbers for `strands` and `turns`
    // make it close without a seam, because a full turn of either angle then adds a multiple of
    // two_pi.
    const double phase = wrapped(strands * tube_angle + turns * around, two_pi) - pi;
    const double outward = from_circle - coil_radius;
    // The inner atan2 is the angle around the strand's own centre, so the cosine puts `lobes`
    // bulges on its section and `twist` turns them along the ring. The size stays within `ripple`
    // of `thickness`.
    const double size =
        ripple * std::cos(lobes * std::atan2(lobe_stretch * phase, outward) + twist * around) + thickness;
    const double from_strand = std::sqrt(flatness * phase * phase + outward * outward);
    // Positive near the y axis when the coil is wide enough for opposite sides of the ring to meet
    // there; the maximum below then fills that place.
    const double hub = coil_radius + thickness - major - across;
    return -std::max(hub, size - std::min(from_strand, from_circle + coil_radius));
}

inline double coil(double x, double y, double z, double strands, double frequency, double minor, double major,
                   double stretch, double shape, double degrees) {
    const double across = norm(x, z);
    const double phase = wrapped((std::atan2(z, off_axis(x, z)) + frequency * y) * strands, two_pi);
    // Dividing by frequency * strands turns the phase into a height, since one strand follows the
    // next after two_pi / (frequency * strands). With frequency 2 and 3 strands that is about
    // 1.047. `stretch`, `frequency` and `strands` must not be 0.
    PlanePoint point{across - major, (phase - pi) / stretch / (frequency * strands)};
    // A round section looks the same at every angle, so turning is skipped for shape 1.
    if (shape != 1.0 && degrees != 0.0) point = turned(point, Radians(degrees));
    // across + major is the distance to the far side of the coil and bounds the result near the
    // axis.
    return std::min(section(point.x, point.y, shape), across + major) - minor;
}

inline double twisted_rod(double x, double y, double z, double /*unused*/, double frequency, double minor, double major,
                          double /*unused*/, double shape, double /*unused*/) {
    const double angle = frequency * y;
    // The section is cut horizontally at height y, around a centre that circles the y axis.
    // Turning back by the same angle keeps the section's first coordinate pointing away from the
    // axis as the rod climbs. The parameters stand in the same places as those of `coil`.
    const PlanePoint point = turned({x - major * std::cos(angle), z - major * std::sin(angle)}, -angle);
    return section(point.x, point.y, shape) - minor;
}

inline double flat_coil(double x, double y, double z, double spacing, double thickness, double outer, double /*unused*/,
                        double /*unused*/, double shape) {
    const double across = norm(x, z);
    x = off_axis(x, z);
    // The angle adds one spacing per full turn to the distance from the axis, which makes a spiral
    // out of rings. With a spacing of 2 the middle of the band lies at 1, 3 and 5 for angle 0, and
    // at 0.5, 2.5 and 4.5 for pi / 2.
    const double from_turn = std::fmod(std::atan2(z, x) * spacing * (1 / two_pi) + across, spacing) - spacing / 2;
    const double r = radius(x, y, z);
    return -std::min(thickness - std::min(section(y, from_turn, shape), r), outer - r);
}

// A point of the plane relative to the centre of its hexagonal cell, mirrored and turned into one wedge of the cell.
inline PlanePoint hexagon_wedge(double x, double y) {
    constexpr double width = std::numbers::sqrt3;
    // The cell centres form two rectangular grids, shifted against each other by half a period.
    // `one` is the mirrored offset from the grid through (width / 2, 1.5), `other` from the grid
    // through the origin, and the shorter offset tells whose cell holds the point.
    const PlanePoint one{std::abs(std::fmod(std::abs(x), width) - width / 2),
                         std::abs(std::fmod(std::abs(y), 3.0) - 1.5)};
    const PlanePoint other{width / 2 - one.x, 1.5 - one.y};
    const PlanePoint nearer = Square(other.y) + Square(other.x) >= Square(one.y) + Square(one.x) ? one : other;
    // Both offsets lie in the first quadrant. Turning those from pi / 6 upwards by a sixth of a
    // circle, which maps the hexagon onto itself, leaves angles between -pi / 6 and pi / 6.
    return std::atan2(nearer.y, nearer.x) >= pi / 6 ? turned(nearer, -pi / 3) : nearer;
}

inline double honeycomb(double x, double y, double /*z*/, double /*unused*/) {
    // Within the wedge, x is measured straight towards the nearest side: 0 at the centre and about
    // 0.866 on the border.
    return hexagon_wedge(x, y).x;
}

inline double triangle_grid(double x, double y, double /*z*/, double /*unused*/) {
    // The wedge's x axis points at a neighbouring centre, so the value is 0 on the lines that join
    // centres, and these form triangles. Turned points can have a negative y, hence the absolute
    // value.
    return std::abs(hexagon_wedge(x, y).y);
}

inline double weave(double x, double y, double z, double x_gap, double z_gap, double narrowness, double height,
                    double flatness) {
    const auto thread = [&](double lift, double position, double gap) {
        // Zero on the thread's centre line, which lies where the position is an odd multiple of
        // the gap. No thickness is subtracted, so the result is not negative and a surface needs a
        // level above 0.
        return norm((y - lift) * flatness, narrowness * std::abs(wrapped(position, 2 * gap) - gap));
    };
    // Threads that cross have opposite lifts, which makes them pass over and under. At x = x_gap,
    // z = z_gap the warp thread is at -height and the weft thread at +height.
    const double warp = height * std::cos(z * pi / z_gap);
    const double weft = height * std::cos(x * pi / x_gap);
    return std::min({thread(warp, x, x_gap), thread(-warp, x - x_gap, x_gap), thread(-weft, z, z_gap),
                     thread(weft, z - z_gap, z_gap)});
}

inline double polynomial(double y, double c0, double c1, double c2, double c3, double c4) {
    // Equals c0 + c1 y + c2 y^2 + c3 y^3 + c4 y^4; with y = 2 and all coefficients 1 it is 4 * 7 +
    // 2 + 1 = 31.
    return y * y * (c3 * y + c4 * y * y + c2) + c1 * y + c0;
}

inline double vase(double x, double y, double z, double c0, double c1, double c2, double c3, double c4) {
    // The polynomial gives the radius at height y. Its lower bound of -5 keeps the value from
    // growing beyond the distance from the axis plus 5 where the polynomial drops steeply.
    return norm(x, z) - std::max(polynomial(y, c0, c1, c2, c3, c4), -5.0);
}

inline double cage(double x, double y, double z, double bars, double c0, double c1, double c2, double c3, double c4) {
    const double distance = polynomial(y, c0, c1, c2, c3, c4);
    // Also the result when the count is 0 or negative and the loop does not run.
    double nearest = 10000.0;
    for (int bar = 0, count = Wrap_To_Int32(bars); bar < count; ++bar) {
        const double angle = two_pi / bars * bar;
        // Bar 0 stands towards positive z, and distance is measured in the horizontal plane at the
        // point's height.
        nearest = std::min(nearest, norm(x - std::sin(angle) * distance, z - std::cos(angle) * distance));
        Poll_In_Loop();
    }
    return nearest;
}

}  // namespace corvel::fields
