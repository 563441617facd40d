// The projections of the thirteen camera types: which line of sight belongs to a position in the picture.
#pragma once

#include <optional>

#include "math/vector.h"
#include "scene/camera.h"

namespace corvel {

// A camera made ready for its projection; most types want their vectors rescaled.
struct Projection {
    CameraType type = CameraType::Perspective;
    Vector3 location;
    Vector3 direction;
    Vector3 right;
    Vector3 up;
    double angle = 0.0;  // radians across the picture
    double vertical_angle = 0.0;
    double ratio = 1.0;  // carries the picture's proportions, each type in its own way

    Vector3 half_base;             // from the location to eye 1
    double half_base_angle = 0.0;  // by which the eyes of the panoramic stereo types turn inwards
    double orbit_radius = 0.0;     // of the circle on which those eyes go round; signed
};

struct LineOfSight {
    Vector3 origin;
    Vector3 direction;       // not normalised
    UVVector pattern_point;  // where the camera's normal is evaluated
    double squeeze = 1.0;    // picture angle per angle of azimuth, in this row
};

Projection Make_Projection(const Camera& camera);

// The position runs from (0, 0) at the lower left to (1, 1) at the upper right. `side` is -1 for eye 0, +1 for eye 1
// and 0 in a plain frame. Some projections leave part of the picture without a line of sight.
std::optional<LineOfSight> Project(const Projection& projection, const UVVector& position, double side);

}  // namespace corvel
