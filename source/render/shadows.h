// Shadow tests: how much of a light's colour gets from the light to a point.
#pragma once

#include "geometry/object.h"
#include "scene/light_source.h"

namespace corvel {

// The flags of whatever is being lit. If it collects photons, they bring it the light that glass would let through.
inline Flags<ObjectFlag> Photon_Receiver_Flags;

// A ray on its way from a point to a light. It moves on past each surface that lets light through.
struct ShadowRay {
    ShadowRay(const Vector3& point, const LightPath& path, const Ray& eye_ray)
        : ray{point, path.direction, true, eye_ray.interiors}, distance(path.distance) {}

    Ray ray;
    double distance;  // still to go
};

// Dims the colour by all that lies on the path. `eye_ray` is the ray that found the point.
void Test_Shadow(const LightSource& light, const LightPath& path, const Ray& eye_ray, const Vector3& point,
                 Vector3& colour);

// Dims the colour by the objects along one shadow ray.
void Shadow_Test_Plain(const LightSource& light, ShadowRay& shadow, Vector3& colour);

}  // namespace corvel
