/*
 * Builds scalar fields by summing noise over octaves, each sampled at the point scaled by one more
 * factor of the lacunarity. The creased sum works out its own weights from the gain as it goes,
 * while the two terrain functions read theirs from an OctaveWeights table. They take that table as
 * const and so cannot extend it: cover must run beforehand for an octave to be found there, and
 * later octaves are computed on each read.
 */
#include "function/noise_fields.h"

#include <algorithm>
#include <cmath>

#include "function/loop_poll.h"
#include "function/surface_calls.h"
#include "math/numeric.h"
#include "math/vector.h"

namespace corvel::fields {
namespace {

double noise(const Vector3& point, double generator) {
    // The low two bits pick the generator, so any number gives 0 to 3: 5 picks 1 and -1 picks 3.
    return Function_Noise(point, Wrap_To_Int32(generator) & 3);
}

double signed_noise(const Vector3& point, double generator) {
    return 2 * noise(point, generator) - 1;
}

}  // namespace

OctaveWeights::OctaveWeights(double roughness, double lacunarity) : roughness(roughness), lacunarity(lacunarity) {
    cover(0.0);
}

// The remainder of a fractional count needs the weight of the octave after the last whole one.
void OctaveWeights::cover(double octaves) {
    // For 2.5 octaves this asks for 4 weights, octaves 0 to 3. The table never shrinks, so a
    // smaller count changes nothing.
    const double needed = std::clamp(std::ceil(octaves) + 1.0, 1.0, double{most_kept});
    while (std::ssize(weights) < needed) {
        weights.push_back(std::pow(next_frequency, -roughness));
        next_frequency *= lacunarity;
    }
}

// So many octaves are beyond what a picture can show, and the table would only grow.
double OctaveWeights::operator[](int octave) const {
    // With lacunarity 2 and roughness 1, octave 3 weighs 8^-1 = 0.125 by either route.
    return octave < std::ssize(weights) ? weights[octave] : std::pow(std::pow(lacunarity, octave), -roughness);
}

double scene_noise(double x, double y, double z) {
    return Function_Noise({x, y, z}, 0);
}

double chosen_noise(double x, double y, double z, double generator) {
    return noise({x, y, z}, generator);
}

double creased_noise(double x, double y, double z, double lacunarity, double octaves, double gain, double offset,
                     double centre, double generator) {
    // Brings the greatest distance from the centre to 1: for centre 0.25, noise of 1 lies 0.75
    // away and is scaled by 1 / 0.75.
    const double crease_scale = 1 / std::max(centre, 1 - centre);
    const auto octave = [&](double scale) {
        return std::abs(noise(Vector3{x, y, z} * scale, generator) - centre) * crease_scale - offset;
    };

    const int whole_octaves = Wrap_To_Int32(octaves);
    // The first octave counts in full even when fewer than one is asked for.
    double value = octave(1.0);
    double total = 1.0;
    double scale = lacunarity;
    double weight = gain;
    for (int i = 1; i < whole_octaves; ++i) {
        value += octave(scale) * weight;
        total += weight;
        scale *= lacunarity;
        weight *= gain;
        Poll_In_Loop();
    }
    // After 2.5 octaves, scale and weight already stand at the third octave, which is added at
    // half its weight.
    if (const double fraction = octaves - std::trunc(octaves); fraction != 0.0) {
        value += octave(scale) * fraction * weight;
        total += fraction * weight;
    }
    return value * (1 / std::max(offset, 1 - offset)) / total;
}

double eroded_terrain(const OctaveWeights& weights, double x, double y, double z, double lacunarity, double octaves,
                      double offset, double power, double generator) {
    const int octave_count = Wrap_To_Int32(std::ceil(octaves));
    const int factors = Wrap_To_Int32(power);
    Vector3 point{x, y, z};
    double value = signed_noise(point, generator) + offset;
    point *= lacunarity;

    int octave = 1;
    for (; octave < octave_count; ++octave) {
        double detail = (signed_noise(point, generator) + offset) * weights[octave];
        // A power of 2 multiplies the detail by the square of the height so far, so ground near
        // zero stays smooth; 0 or less adds it unscaled.
        for (int i = 0; i < factors; ++i) {
            detail *= value;
            Poll_In_Loop();
        }
        value += detail;
        point *= lacunarity;
        Poll_In_Loop();
    }
    const double fraction = octaves - std::trunc(octaves);
    if (fraction == 0.0) return value;
    // The loop leaves octave at the next unused one, 3 for 2.5 octaves.
    return value * (1 + (signed_noise(point, generator) + offset) * weights[octave] * fraction);
}

double ridged_terrain(const OctaveWeights& weights, double x, double y, double z, double lacunarity, double octaves,
                      double offset, double gain, double generator) {
    // Highest where the signed noise crosses zero, if the offset is at least 1.
    const auto ridge = [&](const Vector3& at) { return Square(offset - std::abs(signed_noise(at, generator))); };
    const int octave_count = Wrap_To_Int32(std::ceil(octaves));
    Vector3 point{x, y, z};
    double signal = ridge(point);
    double value = signal;
    for (int octave = 1; octave < octave_count; ++octave) {
        point *= lacunarity;
        // Held to 0 to 1, and 0 for NaN, so a weak octave damps the next.
        const double feedback = signal * gain >= 0.0 ? std::min(signal * gain, 1.0) : 0.0;
        signal = feedback * ridge(point);
        value += weights[octave] * signal;
        Poll_In_Loop();
    }
    return value;
}

}  // namespace corvel::fields
