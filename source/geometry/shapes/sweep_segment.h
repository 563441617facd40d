// One piece of a sphere sweep: a sphere whose centre and radius are polynomials in u, for u from 0 to 1.
#pragma once

#include <array>
#include <span>

#include "base/memory.h"
#include "geometry/bounding_box.h"
#include "math/vector.h"

namespace corvel {

enum class SweepInterpolation { Linear, CatmullRom, BSpline };

struct SweepSphere {
    Vector3 centre;
    double radius = 0.0;
};

struct SphereSweepSegment {
    std::array<SweepSphere, 4> coefficients;  // lowest power first
    bool linear = true;
    SweepSphere bound;  // holds every sphere of the segment

    SweepSphere at(double u) const;
    SweepSphere derivative_at(double u) const;
};

struct SweepCrossing {
    double depth = 0.0;
    Vector3 normal;
};

// How many modelling spheres shape one segment.
constexpr std::size_t Spheres_Per_Segment(SweepInterpolation interpolation) {
    return interpolation == SweepInterpolation::Linear ? 2 : 4;
}

// The segment shaped by the first of `spheres`.
SphereSweepSegment Make_Sweep_Segment(SweepInterpolation interpolation, std::span<const SweepSphere> spheres);

// These append to `crossings`, also those behind the origin. The direction has unit length.
void intersect_sweep_sphere(const SweepSphere& sphere, const Vector3& origin, const Vector3& direction,
                            Array<SweepCrossing>& crossings);
void intersect_sweep_segment(const SphereSweepSegment& segment, const Vector3& origin, const Vector3& direction,
                             Array<SweepCrossing>& crossings);

bool Inside_Sweep_Segment(const SphereSweepSegment& segment, const Vector3& point);

// The smallest box that holds the segment.
Extent Sweep_Segment_Extent(const SphereSweepSegment& segment);

}  // namespace corvel
