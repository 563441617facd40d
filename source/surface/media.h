// A participating medium absorbs, emits and scatters light inside an object or throughout the scene.
#pragma once

#include "base/memory.h"
#include "math/colour.h"
#include "math/transform.h"
#include "surface/pigment.h"

namespace corvel {

// The values of both enumerations are the numbers a scene writes.
enum class ScatteringType { Isotropic = 1, MieHazy, MieMurky, Rayleigh, HenyeyGreenstein };
enum class SamplingMethod { Random = 1, Jittered, Adaptive };

struct Media {
    // Per unit length, at density 1.
    Colour absorption{};
    Colour emission{};
    Colour scattering{};

    ScatteringType scattering_type = ScatteringType::Isotropic;
    double eccentricity = 0.0;       // of Henyey-Greenstein scattering
    double extinction_factor = 1.0;  // how much of the scattered light is lost to the ray
    bool ignore_photons = false;

    Array<Pigment> densities;  // multiplied together, the last written first; none means density 1

    SamplingMethod method = SamplingMethod::Random;
    int intervals = 10;
    int min_samples = 1;
    int max_samples = 1;
    double jitter = 0.0;
    double ratio = 0.9;  // the share of the intervals given to lit stretches, 0..1
    double confidence = 0.9;
    double variance = 1.0 / 128.0;
    double aa_threshold = 0.1;
    int aa_level = 3;

    // Derived by `Post_Process_Media`.
    Colour extinction{};
    bool is_constant = false;
    bool has_absorption = false;
    bool has_emission = false;
    bool has_scattering = false;
    bool has_extinction = false;
    Array<double> sample_thresholds;  // entry n - 1: the variance below which n samples suffice
};

using MediaList = Array<Media>;  // the last written first

void Post_Process_Media(MediaList& list);

void Transform_Density(Media& media, const Transform& transform);
void Transform_Media(MediaList& list, const Transform& transform);

}  // namespace corvel
