// The surface of revolution: like a lathe, but its squared radius is a cubic in the height, so that a ray meets a
// segment at the roots of a mere cubic. Discs close its ends while ObjectFlag::Closed is set.
#pragma once

#include <span>

#include "geometry/object.h"
#include "geometry/shapes/bounding_cylinders.h"
#include "geometry/shapes/outline.h"

namespace corvel {

struct SorSegment {
    Cubic radius_squared;  // as a function of the height
    double lower_height = 0.0;
    double upper_height = 0.0;
};

struct SorSpline {
    Array<SorSegment> segments;  // from the bottom up
    BoundingCylinders bounds;
    double base_radius_squared = 0.0;
    double cap_radius_squared = 0.0;
};

struct Sor : SceneObject {
    Shared<SorSpline> spline;
};

extern const ObjectMethods SorMethods;

// At least four (radius, height) points. The first and the last only set slopes; the others must rise. A point that
// breaks this rule, or has a negative radius, is a fatal error.
Owned<Sor> Create_Sor(std::span<const UVVector> points);

}  // namespace corvel
