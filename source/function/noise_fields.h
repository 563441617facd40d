// Internal functions that add up octaves of noise, as for terrain. The last parameter of each picks the noise
// generator.
#pragma once

#include "base/memory.h"

namespace corvel::fields {

// Octave i weighs F(i)^-roughness, where F(0) = 1 and each F is the one before times the lacunarity. A function keeps
// the roughness and lacunarity of its first call, whatever it is given later.
class OctaveWeights {
public:
    OctaveWeights(double roughness, double lacunarity);

    // Makes the weights of octaves up to this count ready.
    void cover(double octaves);

    double operator[](int octave) const;

private:
    static constexpr int most_kept = 4096;

    double roughness;
    double lacunarity;
    double next_frequency = 1.0;
    Array<double> weights{};
};

double scene_noise(double x, double y, double z);
double chosen_noise(double x, double y, double z, double generator);

double creased_noise(double x, double y, double z, double lacunarity, double octaves, double gain, double offset,
                     double centre, double generator);

double eroded_terrain(const OctaveWeights& weights, double x, double y, double z, double lacunarity, double octaves,
                      double offset, double power, double generator);

double ridged_terrain(const OctaveWeights& weights, double x, double y, double z, double lacunarity, double octaves,
                      double offset, double gain, double generator);

}  // namespace corvel::fields
