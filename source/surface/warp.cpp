/*
 * Carries points and normals through a pattern's list of warps. Each `warped` overload takes a
 * point to the place where the pattern is to be read, and `Warp_Point` feeds the result of one
 * warp into the next, in list order. Normals follow the transforms alone: `Warp_Normal` takes them
 * into the pattern's space and `Unwarp_Normal` brings them back.
 */
#include "surface/warp.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"
#include "surface/pattern.h"
#include "surface/random.h"
#include "surface/wrapping.h"

namespace corvel {
namespace {

// The inverse makes the pattern appear to move forwards: after a shift of 3 along x, the point at
// 5 reads the pattern at 2.
Vector3 warped(const Vector3& point, const TransformWarp& warp) {
    return Inverse_Transform_Point(point, warp.transform);
}

Vector3 warped(const Vector3& point, const TurbulenceWarp& warp) {
    return point + Vector_Turbulence(point, warp.octaves) * warp.amount;
}

Vector3 warped(Vector3 point, const RepeatWarp& warp) {
    const double copy = std::floor(point[warp.axis] / warp.width);
    point[warp.axis] -= copy * warp.width;
    // Odd copies are mirrored, those on the negative side included, since -1 & 1 is 1.
    if (Wrap_To_Int32(copy) & 1) {
        point *= warp.flip;
        // Mirroring leaves the coordinate between -width and 0, so it is moved back into the
        // strip. With width 2, 3.5 lies in copy 1 at 1.5, flips to -1.5 and ends at 0.5.
        if (warp.flip[warp.axis] < 0.0) point[warp.axis] += warp.width;
    }
    return point + copy * warp.offset;
}

// The centre of the hole in the block that holds the point.
Vector3 repeated_centre(const Vector3& point, const BlackHoleWarp& hole) {
    Vector3 block;
    for (const Axis axis : all_axes) {
        if (hole.repeat[axis] >= BlackHoleWarp::least_repeat) block[axis] = std::floor(point[axis] / hole.repeat[axis]);
    }
    // The sequence depends on the block alone, so all points of a block agree on where its hole
    // is, and the engine's own sequence is not disturbed.
    RandomSequence sequence = Cube_Sequence(block);
    const Vector3 stray{sequence.next_fraction(), sequence.next_fraction(), sequence.next_fraction()};
    return hole.centre + stray * hole.jitter + block * hole.repeat;
}

Vector3 warped(const Vector3& point, const BlackHoleWarp& hole) {
    if (hole.type != 0) return point;
    const Vector3 outward = point - (hole.repeats ? repeated_centre(point, hole) : hole.centre);
    const double distance = Length(outward);
    // Also keeps the base of the power below from going negative, and a radius of 0 from being
    // divided by.
    if (distance >= hole.radius) return point;
    // With radius 2, distance 1, falloff 2 and strength 1 the pull is 0.25, so the distance
    // becomes 1.25, or 0.75 when inverse. The cap of 1 stops an inverse hole from carrying the
    // point past its centre.
    const double pull = std::min(std::pow((hole.radius - distance) / hole.radius, hole.falloff) * hole.strength, 1.0);
    return point + outward * (hole.inverse ? -pull : pull);
}

// Turns the z axis of a mapped point towards the orientation. It is a true rotation only when that is an axis.
Vector3 oriented(const Vector3& p, const Vector3& o) {
    if (o == Vector3{0.0, 0.0, 1.0}) return p;
    // For the x axis this gives {p.z, p.y, -p.x}, so the mapped distance ends up along x.
    return {p.z * o.x + p.x * o.y + p.x * o.z, p.y * o.x - p.z * o.y + p.y * o.z, p.z * o.z + p.y * o.y - p.x * o.x};
}

// Sets how far the mapped angles spread with distance: exponent 0 ignores it, and exponent 2 at
// distance 3 gives 9.
double stretch_at(double distance, const WrappingWarp& warp) {
    if (warp.distance_exponent == 0.0) return 1.0;
    return warp.distance_exponent == 1.0 ? distance : std::pow(distance, warp.distance_exponent);
}

Vector3 warped(const Vector3& point, const CylindricalWarp& warp) {
    const double radius = Distance_From_Y_Axis(point);
    // On the axis there is no longitude to speak of, so the point stays as it is, without being
    // oriented either.
    if (radius == 0.0) return point;
    return oriented({Longitude(point) * stretch_at(radius, warp), point.y, radius}, warp.orientation);
}

Vector3 warped(const Vector3& point, const SphericalWarp& warp) {
    const double radius = Length(point);
    if (radius == 0.0) return point;
    const double stretch = stretch_at(radius, warp);
    return oriented({Longitude(point) * stretch, Latitude(point) * stretch, radius}, warp.orientation);
}

Vector3 warped(const Vector3& point, const ToroidalWarp& warp) {
    if (Distance_From_Y_Axis(point) == 0.0) return point;
    const TubePosition tube = Position_About_Tube(point, warp.major_radius);
    const double stretch = stretch_at(tube.distance, warp);
    return oriented({Longitude(point) * stretch, tube.turn * stretch, tube.distance}, warp.orientation);
}

// Replacing z by the offset gives all points on a line along z the same value.
Vector3 warped(const Vector3& point, const PlanarWarp& warp) {
    return oriented({point.x, point.y, warp.offset}, warp.orientation);
}

bool applies_own_turbulence(Pattern_Type type) {
    return type == Pattern_Type::None || type == Pattern_Type::Marble || type == Pattern_Type::Wood;
}

// Iterators let one loop serve both directions. Warps other than transforms leave the normal
// alone.
template <typename Iterator, typename Carry>
Vector3 carry_normal(Vector3 normal, const TPattern& pattern, Iterator first, Iterator last, Carry carry) {
    const bool keep_length = pattern.flags.has(PatternFlag::NO_BUMP_SCALE);
    if (!keep_length) normal = Normalised_Or(normal, normal);
    bool transformed = false;
    for (; first != last; ++first) {
        if (const auto* warp = std::get_if<TransformWarp>(&*first)) {
            normal = carry(normal, warp->transform);
            transformed = true;
        }
    }
    // Without a transform the normal still has the length it was given at the start, so it needs
    // no second pass.
    return transformed && !keep_length ? Normalised_Or(normal, normal) : normal;
}

}  // namespace

Vector3 Warp_Point(const Vector3& point, const TPattern& pattern) {
    Vector3 result = point;
    for (const Warp& warp : pattern.warps) {
        // Leaves out just the classic turbulence; the other warps in the list still apply to these
        // types.
        if (std::holds_alternative<ClassicTurbulence>(warp) && applies_own_turbulence(pattern.type)) continue;
        result = std::visit([&](const auto& kind) { return warped(result, kind); }, warp);
    }
    // Limits the final result only; between warps the coordinates may go beyond this range.
    return Min(Max(result, Uniform_Vector(-huge_value)), Uniform_Vector(huge_value));
}

Vector3 Warp_Normal(const Vector3& normal, const TPattern& pattern) {
    return carry_normal(normal, pattern, pattern.warps.begin(), pattern.warps.end(), Inverse_Transform_Normal);
}

// Undoing needs the reverse order: if the inverses of A and then B were applied, B must be undone
// before A.
Vector3 Unwarp_Normal(const Vector3& normal, const TPattern& pattern) {
    return carry_normal(normal, pattern, pattern.warps.rbegin(), pattern.warps.rend(), Transform_Normal);
}

}  // namespace corvel
