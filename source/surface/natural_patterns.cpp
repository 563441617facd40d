/*
 * Reduces a point to one number by combining noise, sines and distances from wave sources. Marble,
 * agate and wood look up the pattern's classic turbulence themselves and work it into their own
 * formulas. Ripples and waves average over the shared wave sources, so Initialize_Noise must have
 * run first. Marble, wood and waves can leave 0..1; Evaluate_TPat repeats such values when the
 * pattern has a frequency.
 */
#include "surface/natural_patterns.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"

namespace corvel {
namespace {

// Global is resolved first, so a pattern that defers to the scene is judged by the scene's
// generator.
bool has_clipped_noise(const TPattern& pattern) {
    return Resolve_Noise_Generator(pattern.noise_generator) == NoiseGenerator::Clipped;
}

// The sum of `shape(noise)` over octaves that each have twice the frequency and half the weight of the last.
template <typename Shape>
double sum_of_octaves(const Vector3& point, const TPattern& pattern, int count, Shape shape) {
    double sum = 0.0;
    double frequency = 1.0;
    for (int octave = 0; octave < count; ++octave, frequency *= 2.0) {
        sum += shape(Noise(point * frequency, pattern.noise_generator)) / frequency;
    }
    return sum;
}

// The division needs at least one source, which Initialize_Noise and Set_Number_Of_Waves both
// provide.
template <typename Height>
double mean_wave_height(const Vector3& point, Height height) {
    const std::span<const WaveSource> sources = Wave_Sources();
    double sum = 0.0;
    for (const WaveSource& source : sources) sum += height(Distance_From_Wave_Source(point, source), source.frequency);
    return sum / static_cast<double>(sources.size());
}

}  // namespace

double Scalar_Turbulence(const Vector3& point, const TPattern& pattern) {
    const ClassicTurbulence* turbulence = find_classic_turbulence(pattern);
    return turbulence ? Turbulence(point, turbulence->octaves, pattern.noise_generator) * turbulence->amount.x : 0.0;
}

double Distance_From_Wave_Source(const Vector3& point, const WaveSource& source) {
    const double distance = Distance(point, source.position);
    return distance == 0.0 ? 1.0 : distance;
}

double marble_pattern(const Vector3& point, const TPattern& pattern) {
    return point.x + Scalar_Turbulence(point, pattern);
}

// Only the octaves of the classic turbulence are used; its amount is ignored in favour of the
// strength held in AgateValues.
double agate_pattern(const Vector3& point, const TPattern& pattern) {
    const ClassicTurbulence* classic = find_classic_turbulence(pattern);
    const double turbulence = classic ? Turbulence(point, classic->octaves, pattern.noise_generator) : 0.0;
    const double strength = std::get<AgateValues>(pattern.values).turbulence;
    const double band = (sine_wave_value(point.z * 1.1 + turbulence * strength * 1.3) + 1.0) * 0.5;
    // A negative base with a fractional exponent would give NaN, hence the clamp. A sine of 0
    // gives a band of 0.5 and a result of about 0.59.
    return std::pow(std::clamp(band, 0.0, 1.0), 0.77);
}

// Either shape lies in 0..0.5 and is 0 at a noise of 0.5. The six weights add up to 1.96875, so
// the total stays below 1.
double granite_pattern(const Vector3& point, const TPattern& pattern) {
    const bool clipped = has_clipped_noise(pattern);
    return sum_of_octaves(4.0 * point, pattern, 6, [clipped](double noise) {
        return clipped ? std::abs(0.5 - noise) : std::min(std::abs(1.0 - 2.0 * noise), 0.5);
    });
}

double wrinkles_pattern(const Vector3& point, const TPattern& pattern) {
    const bool clipped = has_clipped_noise(pattern);
    return 0.5 * sum_of_octaves(point, pattern, 10, [clipped](double noise) {
               // Noise of 0.25 becomes 0 and 0.75 becomes 1. The ten weights add up to just under
               // 2, which the factor 0.5 brings back below 1.
               return clipped ? noise : std::clamp(2.0 * noise - 0.5, 0.0, 1.0);
           });
}

double dents_pattern(const Vector3& point, const TPattern& pattern) {
    const double noise = Noise(point, pattern.noise_generator);
    return noise * noise * noise;
}

double wood_pattern(const Vector3& point, const TPattern& pattern) {
    double x = point.x, y = point.y;
    if (const ClassicTurbulence* turbulence = find_classic_turbulence(pattern)) {
        // The point is added before scaling, so the rings are distorted by position as well as by
        // turbulence.
        const Vector3 swirl = (Vector_Turbulence(point, turbulence->octaves) + point) * turbulence->amount;
        x += sine_wave_value(swirl.x);
        y += sine_wave_value(swirl.y);
    }
    return std::sqrt(x * x + y * y);
}

double ripples_pattern(const Vector3& point, const TPattern& pattern) {
    const double height = mean_wave_height(
        point, [&](double distance, double) { return sine_wave_value(pattern.phase + distance * pattern.frequency); });
    return (height + 1.0) * 0.5;
}

double waves_pattern(const Vector3& point, const TPattern& pattern) {
    const double height = mean_wave_height(point, [&](double distance, double frequency) {
        return sine_wave_value(pattern.phase + pattern.frequency * frequency * distance) / frequency;
    });
    // Mean heights of -2.5 to 2.5 map to 0..1. Sources of low frequency make taller waves, and
    // nothing clamps the result.
    return (height + 2.5) * 0.2;
}

double leopard_pattern(const Vector3& point) {
    return Square((std::sin(point.x) + std::sin(point.y) + std::sin(point.z)) * (1.0 / 3.0));
}

}  // namespace corvel
