// What a surface does to the light of a shadow ray that passes through it.
#pragma once

#include "geometry/object.h"
#include "scene/light_source.h"

namespace corvel {

// Dims the colour by the surface at the hit, and takes the ray into or out of the object's interior.
void Filter_Shadow_Ray(const LightSource& light, Intersection& hit, Ray& ray, Vector3& colour);

// Dims the colour by the atmosphere between the ray's origin and the hit, which need not have an object.
void Attenuate_Shadow_Ray(const Ray& ray, const Intersection& hit, Vector3& colour);

}  // namespace corvel
