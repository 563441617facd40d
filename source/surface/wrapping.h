// The coordinates by which a flat picture or pattern is wrapped round the y axis. Each runs from 0 to 1.
#pragma once

#include <cmath>

#include "math/numeric.h"
#include "math/vector.h"

namespace corvel {

inline double Distance_From_Y_Axis(const Vector3& point) {
    return std::sqrt(Square(point.x) + Square(point.z));
}

// Round the y axis, from +x through +z; 0 on the axis.
inline double Longitude(const Vector3& point) {
    const double radius = Distance_From_Y_Axis(point);
    if (radius == 0.0) return 0.0;
    if (point.z == 0.0) return point.x > 0.0 ? 0.0 : 0.5;
    const double angle = Safe_Acos(point.x / radius);
    return (point.z < 0.0 ? two_pi - angle : angle) * (1.0 / two_pi);
}

// From the south pole to the north pole, of a point other than the origin.
inline double Latitude(const Vector3& point) {
    return Safe_Asin(point.y / Length(point)) * (1.0 / pi) + 0.5;
}

// A point's place about the major circle of a torus.
struct TubePosition {
    double turn;  // from the inner equator, downwards first; 0 on the circle itself
    double distance;
};

inline TubePosition Position_About_Tube(const Vector3& point, double major_radius) {
    const double outward = Distance_From_Y_Axis(point) - major_radius;
    const double distance = std::sqrt(Square(point.y) + Square(outward));
    if (distance == 0.0) return {0.0, 0.0};
    const double angle = Safe_Acos(-outward / distance);
    return {(point.y > 0.0 ? two_pi - angle : angle) * (1.0 / two_pi), distance};
}

}  // namespace corvel
