// The entry of the shader, which finds the colour of a surface where a ray hits it.
#pragma once

#include "geometry/object.h"
#include "math/colour.h"
#include "render/shader_stacks.h"
#include "render/stereo/stereo_cache.h"

namespace corvel {

// What all the textures of one hit share while they are shaded.
struct Shading {
    const Ray& ray;
    Intersection& hit;
    double weight;  // of the ray
    LightCache& lights;
    LitTextureBlock& mirrors;
    StereoCacheVisit& visit;
};

// Once per frame, before any ray or photon is traced.
void Init_Lighting();
void Deinit_Lighting();

// Adds the hit's red, green, blue and transmit to the colour.
void Shade_Hit(Intersection& hit, Colour& colour, const Ray& ray, double weight, StereoCacheVisit visit);

}  // namespace corvel
