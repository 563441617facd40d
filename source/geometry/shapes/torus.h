// The torus: a tube of the minor radius around a circle of the major radius, which lies about the local y axis.
#pragma once

#include "geometry/object.h"

namespace corvel {

struct Torus : SceneObject {
    double major_radius = 0.0;
    double minor_radius = 0.0;
};

extern const ObjectMethods TorusMethods;

Owned<Torus> Create_Torus(double major_radius, double minor_radius);

}  // namespace corvel
