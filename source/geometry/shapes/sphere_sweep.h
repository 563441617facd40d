// The sphere sweep: the solid covered by a sphere whose centre and radius follow a spline. Translations, rotations and
// even scalings are folded into the spheres, so that most sweeps need no transform.
#pragma once

#include "geometry/object.h"
#include "geometry/shapes/sweep_segment.h"

namespace corvel {

inline constexpr double default_sweep_tolerance = 1e-6;

struct SphereSweep : SceneObject {
    SweepInterpolation interpolation = SweepInterpolation::Linear;
    Array<SweepSphere> modelling_spheres;
    Array<SphereSweepSegment> segments;
    double tolerance = default_sweep_tolerance;  // hits up to this depth are dropped
    mutable Array<SweepCrossing> crossings;      // of the ray in hand
};

extern const ObjectMethods SphereSweepMethods;

// Too few spheres for one segment are a fatal error.
Owned<SphereSweep> Create_Sphere_Sweep(SweepInterpolation interpolation, Array<SweepSphere> spheres, double tolerance);

}  // namespace corvel
