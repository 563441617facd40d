// The lathe: the surface swept by a spline of (radius, height) points as it turns about the local y axis.
#pragma once

#include <span>

#include "geometry/object.h"
#include "geometry/shapes/bounding_cylinders.h"
#include "geometry/shapes/outline.h"

namespace corvel {

struct LatheSpline {
    Outline profile;  // u is the radius, v the height
    BoundingCylinders bounds;
};

struct Lathe : SceneObject {
    Shared<LatheSpline> spline;
};

extern const ObjectMethods LatheMethods;

// There must be enough points for one segment, and for a Bezier spline four to each.
Owned<Lathe> Create_Lathe(OutlineSpline spline, std::span<const UVVector> points);

}  // namespace corvel
