// The isosurface: the points of a container at which a user function equals a threshold. A ray is halved again and
// again, and a stretch is given up once the bound on the function's gradient shows that it cannot hold a root.
#pragma once

#include <optional>

#include "function/function.h"
#include "geometry/object.h"
#include "geometry/shapes/container.h"
#include "geometry/shapes/isosurface_gradient.h"

namespace corvel {

struct IsosurfaceSettings {
    static constexpr int most_traces = 10;

    FunctionID function;
    double threshold = 0.0;
    double accuracy = 0.001;  // the shortest stretch searched, and the step of the normal's differences
    double max_gradient = 1.1;
    int max_trace = 1;   // the most roots found along one ray
    bool closed = true;  // the container's walls close the surface
    std::optional<GradientAdaptation> evaluate;
    Container container;
};

// A stretch of a ray that held no root. A stretch close enough to it cannot hold one either.
struct MissedSegment {
    Vector3 entry;
    Vector3 exit;
    double least_value = 0.0;
};

struct Isosurface : SceneObject {
    IsosurfaceSettings settings;
    Shared<IsosurfaceGradientInfo> gradient_info;
    mutable double max_gradient = 0.0;  // follows the function under `evaluate`
    mutable std::optional<MissedSegment> last_miss;
};

extern const ObjectMethods IsosurfaceMethods;

Owned<Isosurface> Create_Isosurface(const IsosurfaceSettings& settings);

}  // namespace corvel
