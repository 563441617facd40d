// Internal functions that add up octaves of noise, as for terrain. The last parameter of each picks the noise
// generator.
#pragma once

#include <array>

namespace corvel::fields {

// Octave i weighs (lacunarity^i)^-roughness. A function keeps the weights of its first call, whatever it is given
// later.
class OctaveWeights {
public:
    OctaveWeights(double roughness, double lacunarity);

    double operator[](int octave) const;

private:
    double roughness;
    double lacunarity;
    std::array<double, 24> first_octaves;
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
