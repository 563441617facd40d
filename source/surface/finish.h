// A finish holds the coefficients with which a surface answers to light.
#pragma once

#include "math/colour.h"

namespace corvel {

struct Finish {
    float diffuse = 0.6f;
    float brilliance = 1.0f;
    float specular = 0.0f;
    float inverse_roughness = 20.0f;
    float phong = 0.0f;
    float phong_size = 40.0f;
    float irid_amount = 0.0f;
    float irid_thickness = 0.0f;
    float irid_turbulence = 0.0f;

    // Older scenes give these in the finish; they end up in the object's interior. Negative means not given.
    float caustics = -1.0f;
    float ior = -1.0f;
    float dispersion = 1.0f;
    float refraction = 1.0f;

    float inverse_reflection_exponent = 1.0f;
    float crand = 0.0f;
    float metallic = 0.0f;

    // Only red, green and blue of these colours count.
    Colour ambient{0.1f, 0.1f, 0.1f, 0.0f, 0.0f};
    Colour reflection_max{};  // at grazing incidence
    Colour reflection_min{};  // head on

    float reflection_falloff = 1.0f;
    float reflection_metallic = 0.0f;
    bool fresnel = false;
    bool conserve_energy = false;
};

}  // namespace corvel
