// What a ray meets besides objects and media: fog, rainbows and the sky.
#pragma once

#include <optional>

#include "base/memory.h"
#include "math/colour.h"
#include "math/transform.h"
#include "math/vector.h"
#include "surface/pigment.h"
#include "surface/warp.h"

namespace corvel {

// The values are those of the `fog_type` keyword.
enum class FogType { Constant = 1, Ground = 2 };

struct Fog {
    FogType type = FogType::Constant;
    double distance = 0.0;  // over which light falls to 1/e
    double altitude = 0.0;  // ground fog: how quickly it thins out above the offset
    double offset = 0.0;    // ground fog: the height up to which its density is constant
    Colour colour{};
    Vector3 up{0.0, 1.0, 0.0};
    std::optional<TurbulenceWarp> turbulence;
    float turbulence_depth = 0.5f;
};

struct Rainbow {
    double distance = 1.0e7;
    double jitter = 0.0;

    // As the scene wrote them, so that a declared rainbow can be modified further.
    double angle_degrees = 0.0;
    double width_degrees = 0.0;

    // In radians. The default arc is far beyond pi, and so a full circle.
    double angle = 0.0;  // of the bow's inner edge
    double width = 0.0;
    double arc_angle = 180.0;      // half the arc
    double falloff_angle = 180.0;  // half the part of the arc that is not faded
    double falloff_width = 0.0;

    Vector3 direction{};  // towards the antisolar point
    Vector3 up{0.0, 1.0, 0.0};
    Vector3 side{1.0, 0.0, 0.0};
    Cloned<Pigment> pigment;  // the colours across the bow, along x
};

struct Sky_Sphere {
    Array<Pigment> pigments;  // the bottom layer first
    Transform transform;
};

inline void Transform_Sky_Sphere(Sky_Sphere& sky, const Transform& transform) {
    Compose_Transforms(sky.transform, transform);
}

}  // namespace corvel
