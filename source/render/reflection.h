// Mirror reflection: how much a layer mirrors at a given angle, and the ray that finds what it mirrors.
#pragma once

#include "geometry/ray.h"
#include "math/colour.h"
#include "render/shader_stacks.h"
#include "surface/finish.h"

namespace corvel {

// A ray at the surface from which it is to be sent on.
struct SurfaceCrossing {
    const Ray& ray;
    Vector3 point;
    Vector3 normal;      // as the texture perturbs it
    Vector3 raw_normal;  // the surface's own, facing the ray
    double weight;       // of the ray that goes on
};

// False for a finish whose reflectivity is black from every angle.
inline bool Can_Mirror(const Finish& finish) {
    return finish.fresnel || Rgb(finish.reflection_max) != Vector3{} || Rgb(finish.reflection_min) != Vector3{};
}

// `weight` is the layer's; the Fresnel type needs an interior.
LayerReflection Reflection_Amount(const Finish& finish, const Vector3& pigment, const Vector3& normal, const Ray& ray,
                                  const Interior* interior, double weight);

// The colour receives what the mirror ray sees; while photons are shot, it is the photon that the ray carries.
void Trace_Reflected_Ray(const SurfaceCrossing& crossing, Colour& colour);

// What is left of a colour after the layer has mirrored it.
Vector3 Mirrored_Colour(const Vector3& colour, const LayerReflection& mirror);

// A layer with the normal of a total internal reflection would trace that same ray again.
bool Is_Same_Normal(const Vector3& a, const Vector3& b);

}  // namespace corvel
