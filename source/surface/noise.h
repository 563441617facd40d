// Procedural noise: scalar and vector lattice noise, their fractal sums, and the sources of waves and ripples.
#pragma once

#include <cstdint>
#include <span>

#include "math/vector.h"
#include "surface/random.h"

namespace corvel {

// The values are those of the `noise_generator` keyword.
enum class NoiseGenerator : std::uint8_t {
    Global = 0,          // in a pattern: whatever the scene's global settings say
    Clipped = 1,         // lattice noise cut off at 0 and 1, which leaves plateaus
    RangeCorrected = 2,  // the same lattice scaled to fit 0..1
    Gradient = 3,
};

// The shape of a fractal sum: each octave is `lambda` times finer and `omega` times as strong as the one before.
struct Octaves {
    int count = 6;
    float lambda = 2.0f;
    float omega = 0.5f;
};

struct WaveSource {
    Vector3 position;
    double frequency = 1.0;
};

constexpr int noise_hash_size = 4096;

// Starts a frame: builds the tables, restarts the random sequence, and selects generator 2 and ten waves.
void Initialize_Noise();
void Free_Noise_Tables();

void Set_Noise_Generator(NoiseGenerator generator);

// Replaces `Global` with the scene's generator.
NoiseGenerator Resolve_Noise_Generator(NoiseGenerator generator);

// Replaces the wave sources with `count` (at least 1) of them; the random sequence is left alone.
void Set_Number_Of_Waves(int count);
std::span<const WaveSource> Wave_Sources();

// A fixed permutation of 0..4095, indexed modulo its size.
int Noise_Hash(std::uint32_t index);

// Random numbers that belong to the unit cube with the given lower corner.
RandomSequence Cube_Sequence(std::uint32_t x, std::uint32_t y, std::uint32_t z);
RandomSequence Cube_Sequence(const Vector3& corner);

// In 0..1.
double Noise(const Vector3& point, NoiseGenerator generator = NoiseGenerator::Global);

// Each component in about -1..1.
Vector3 DNoise(const Vector3& point);

double Turbulence(const Vector3& point, const Octaves& octaves, NoiseGenerator generator = NoiseGenerator::Global);
Vector3 Vector_Turbulence(const Vector3& point, const Octaves& octaves);

// Both have period 1. The sine runs over -1..1; the triangle is 0 at integers and 1 halfway between.
double sine_wave_value(double x);
double triangle_wave_value(double x);

}  // namespace corvel
