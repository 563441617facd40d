// The prism: closed splines in the local xz plane, swept along y between two heights. A conic sweep scales them by the
// height, so that they narrow to a point at the origin. It has flat caps while ObjectFlag::Closed is set.
#pragma once

#include <span>

#include "geometry/object.h"
#include "geometry/shapes/outline.h"

namespace corvel {

enum class PrismSweep { Linear, Conic };

struct Prism : SceneObject {
    PrismSweep sweep = PrismSweep::Linear;
    double bottom = 0.0;
    double top = 0.0;
    Shared<const Outline> outline;  // u is x and v is z
};

extern const ObjectMethods PrismMethods;

// The heights come in either order. Each curve ends by repeating the point it started from; running out of points
// before that is a fatal error.
Owned<Prism> Create_Prism(OutlineSpline spline, PrismSweep sweep, double height1, double height2,
                          std::span<const UVVector> points);

}  // namespace corvel
