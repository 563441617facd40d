/*
 * Supplies lattice noise, the fractal sums made from it, and the wave sources. A point is split
 * into a lattice cell and an offset, the cell is hashed to table entries or gradients, and the
 * eight corners are blended. The value lattice is hashed through a table built at compile time,
 * while the gradient lattice is built by the first Initialize_Noise. That call must come before
 * gradient noise or wave sources are used, and it also resets the scene's generator, which the
 * noise functions consult when asked for Global.
 */
#include "surface/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "base/language_version.h"
#include "base/memory.h"
#include "base/statistics.h"
#include "math/numeric.h"
#include "surface/noise_values.h"
#include "surface/random.h"

namespace corvel {
namespace {

constexpr int first_version_with_generators = 350;
constexpr int default_number_of_waves = 10;
// Masking equals taking the remainder only because the table size is a power of two.
constexpr std::uint32_t hash_mask = noise_hash_size - 1;

// Held twice over, so that the index of a cube's far corner needs no wrapping.
constexpr auto hash_table = [] {
    std::array<std::uint16_t, 2 * noise_hash_size> table{};
    std::iota(table.begin(), table.begin() + noise_hash_size, std::uint16_t{0});
    RandomSequence sequence{0};
    // Swapping keeps the table a permutation of 0..4095. Another seed or order of swaps would
    // change every noise value.
    for (int i = noise_hash_size - 1; i >= 0; --i) std::swap(table[i], table[sequence.next() & hash_mask]);
    std::copy_n(table.begin(), noise_hash_size, table.begin() + noise_hash_size);
    return table;
}();

// The lattice of generator 3, likewise held twice over. It is the same in every frame and so is built only once.
struct GradientLattice {
    static constexpr int period = 2048;

    std::array<std::uint16_t, 2 * period> permutation{};
    std::array<Vector3, 2 * period> gradients{};
    RandomSequence sequence_after{0};  // where the engine's own sequence starts
    bool built = false;
} gradient_lattice;

// The span views the memory that wave_block owns, so the two must be replaced together.
struct NoiseState {
    NoiseGenerator generator = NoiseGenerator::RangeCorrected;
    Owned<WaveSource> wave_block;
    std::span<WaveSource> waves;
} state;

// Points are drawn from a cube and those outside the unit ball rejected, so that directions are
// not crowded towards the cube's corners. Very short candidates are rejected too, since
// normalising them would magnify their coarse steps. Each try uses three draws, rejected or not.
Vector3 draw_unit_vector(RandomSequence& sequence) {
    constexpr double least_length_squared = 0.00001;
    for (;;) {
        Vector3 candidate;
        for (const Axis axis : all_axes) candidate[axis] = ((sequence.next() & 4095) - 2048) / 2048.0;
        const double length_squared = Length_Squared(candidate);
        if (length_squared <= 1.0 && length_squared >= least_length_squared) return Normalised(candidate);
    }
}

void build_gradient_lattice() {
    constexpr int period = GradientLattice::period;
    // The bindings refer to the lattice itself, so each draw advances `sequence_after`, which ends
    // up where the wave sources take over.
    auto& [permutation, gradients, sequence, built] = gradient_lattice;
    sequence = RandomSequence{1};
    for (int i = 0; i < period; ++i) gradients[i] = draw_unit_vector(sequence);
    std::iota(permutation.begin(), permutation.begin() + period, std::uint16_t{0});
    // The stride of two gives 1024 swaps. Changing it, or drawing the permutation before the
    // gradients, would alter both the lattice and the wave frequencies that follow from the same
    // sequence.
    for (int i = period - 1; i > 0; i -= 2) std::swap(permutation[i], permutation[sequence.next() % period]);
    std::copy_n(permutation.begin(), period, permutation.begin() + period);
    std::copy_n(gradients.begin(), period, gradients.begin() + period);
    built = true;
}

// Returns the sequence as the draws leave it.
RandomSequence build_wave_sources(int count) {
    constexpr double least_frequency = 0.01;
    state.wave_block.reset(static_cast<WaveSource*>(
        Mem_Calloc(count, sizeof(WaveSource), "wave sources table: use lower Number_Of_Waves")));
    state.waves = {state.wave_block.get(), static_cast<std::size_t>(count)};

    // This is a copy, so every rebuild starts from the same place: going from 10 to 20 sources
    // keeps the first ten as they were.
    RandomSequence sequence = gradient_lattice.sequence_after;
    for (int i = 0; i < count; ++i) {
        // DNoise needs only the constant tables, so it can be called while the state is still
        // being filled.
        const Vector3 position = DNoise({static_cast<double>(i), 0.0, 0.0});
        state.waves[i] = {Normalised_Or(position, position), sequence.next_fraction() + least_frequency};
    }
    return sequence;
}

// Where a coordinate lies on one axis of a lattice.
struct LatticeAxis {
    std::uint32_t cell;
    std::array<double, 2> offset;  // from the cell's near and far side
    std::array<double, 2> weight;  // of those sides
};

// `whole` is truncated to give the cell. Coordinates that no integer can hold count as 0.
inline LatticeAxis locate(double coordinate, double whole) {
    // Converting a double outside the range of the integer is undefined. The comparison is also
    // false for NaN, which therefore takes the same path.
    const bool representable = std::abs(whole) < 0x1p63;
    const std::int64_t cell = representable ? static_cast<std::int64_t>(whole) : 0;
    const double t = representable ? coordinate - static_cast<double>(cell) : 0.0;
    // The weight has zero slope at both ends, so neighbouring cells join smoothly. An offset of
    // 0.25 gives the far side 0.15625 and the near side 0.84375.
    const double s = t * t * (3.0 - 2.0 * t);
    return {static_cast<std::uint32_t>(cell), {t, t - 1.0}, {1.0 - s, s}};
}

inline LatticeAxis locate_in_value_lattice(double coordinate) {
    constexpr double almost_one = 0.9999999999;
    constexpr std::uint32_t origin = 1808;
    // Truncation rounds towards zero, so negative coordinates are first lowered by almost one:
    // -0.3 lands in cell -1 with offset 0.7, while -2.0 stays in cell -2 with offset 0.
    LatticeAxis axis = locate(coordinate, coordinate < 0.0 ? coordinate - almost_one : coordinate);
    // The unsigned sum wraps, so negative cells work too: cell -1 becomes 1807. The lattice
    // repeats every 4096 units.
    axis.cell = (axis.cell + origin) & hash_mask;
    return axis;
}

// A corner of the value lattice gives a plane: four table entries for its height and its slope along each axis.
inline double corner_plane(const double* entries, const Vector3& offset) {
    return entries[0] * 0.5 + entries[1] * offset.x + entries[2] * offset.y + entries[3] * offset.z;
}

// Blends what `corner_value` makes of the table entries and the offset of each of the eight surrounding corners.
template <typename Value, typename CornerValue>
inline Value blend_corners(const Vector3& point, CornerValue corner_value) {
    const LatticeAxis x = locate_in_value_lattice(point.x);
    const LatticeAxis y = locate_in_value_lattice(point.y);
    const LatticeAxis z = locate_in_value_lattice(point.z);
    Value sum{};
#pragma GCC unroll 8
    for (unsigned corner = 0; corner < 8; ++corner) {
        // The bits of the corner number choose the near or far side on x, y and z: corner 5 is far
        // in x, near in y and far in z.
        const unsigned i = corner & 1, j = corner >> 1 & 1, k = corner >> 2;
        // A far corner can reach 4096. The exclusive or then gives an index of 4096 or more, where
        // the second copy holds what cell 0 would have found.
        const unsigned column = hash_table[hash_table[x.cell + i] ^ (y.cell + j)];
        // The start lies in 0..255 and DNoise reads up to eleven entries further, so
        // `noise_values` needs at least 267 entries.
        const double* entries = &noise_values[hash_table[column ^ (z.cell + k)] & 0xff];
        sum += corner_value(entries, Vector3{x.offset[i], y.offset[j], z.offset[k]}) *
               (x.weight[i] * y.weight[j] * z.weight[k]);
    }
    return sum;
}

double value_noise(const Vector3& point) {
    return blend_corners<double>(
        point, [](const double* entries, const Vector3& offset) { return corner_plane(entries, offset); });
}

double gradient_noise(const Vector3& point) {
    constexpr std::uint32_t mask = GradientLattice::period - 1;
    const auto locate_shifted = [](double coordinate) {
        const double shifted = coordinate + 10000000.023157213;  // the noise is 0 on the lattice: keep off integers
        // Truncation alone would give negative coordinates an offset outside 0..1, so they are
        // floored first.
        return locate(shifted, shifted < 0.0 ? std::floor(shifted) : shifted);
    };
    const LatticeAxis x = locate_shifted(point.x), y = locate_shifted(point.y), z = locate_shifted(point.z);

    const auto corner = [&](int i, int j, int k) {
        const auto& permutation = gradient_lattice.permutation;
        // Here the hashes are added. Both terms are at most 2047, so the sum of at most 4094 stays
        // within the doubled table.
        const int column = permutation[permutation[(x.cell + i) & mask] + ((y.cell + j) & mask)];
        const Vector3& gradient = gradient_lattice.gradients[column + ((z.cell + k) & mask)];
        return Dot(gradient, {x.offset[i], y.offset[j], z.offset[k]});
    };
    const auto blend = [](const LatticeAxis& axis, double a, double b) { return a + axis.weight[1] * (b - a); };
    const auto edge = [&](int j, int k) { return blend(x, corner(0, j, k), corner(1, j, k)); };
    const auto face = [&](int k) { return blend(y, edge(0, k), edge(1, k)); };
    return blend(z, face(0), face(1));
}

// Scenes written for versions before 3.5 get clipped noise, whatever the pattern or the scene asks
// for.
NoiseGenerator generator_in_force(NoiseGenerator wanted) {
    return language_version < first_version_with_generators ? NoiseGenerator::Clipped : Resolve_Noise_Generator(wanted);
}

// Expects a generator that is already resolved; Global would be treated as Clipped.
double noise_of(const Vector3& point, NoiseGenerator generator) {
    Count(Counter::NoiseCalls);
    double value;
    switch (generator) {
        case NoiseGenerator::Gradient: value = (gradient_noise(point) * 1.59 + 0.985) * 0.5; break;
        // A raw value of -1.05242 becomes 0, and one of about 0.989 becomes 1.
        case NoiseGenerator::RangeCorrected: value = (value_noise(point) + 1.05242) * 0.48985582; break;
        default: value = value_noise(point) + 0.5; break;
    }
    return std::clamp(value, 0.0, 1.0);
}

// Adds the second and later octaves to the first.
template <typename Value, typename Sample>
Value add_finer_octaves(Value sum, const Vector3& point, const Octaves& octaves, Sample sample) {
    double frequency = octaves.lambda;
    double weight = octaves.omega;
    // The caller supplies the first octave, so a count of 1 or less returns it unchanged. With the
    // default octaves the weights are 1, 0.5 and so on down to 1/32.
    for (int octave = 1; octave < octaves.count; ++octave) {
        sum += sample(point * frequency) * weight;
        frequency *= octaves.lambda;
        weight *= octaves.omega;
    }
    return sum;
}

}  // namespace

void Initialize_Noise() {
    // This has to come first, because the wave sources continue from the sequence that building
    // the lattice leaves behind.
    if (!gradient_lattice.built) build_gradient_lattice();
    state = NoiseState{};
    // Only here does the engine take over the advanced sequence; Set_Number_Of_Waves discards it.
    engine_random_sequence = build_wave_sources(default_number_of_waves);
}

// Leaves no wave sources until Initialize_Noise runs again. The gradient lattice is kept.
void Free_Noise_Tables() {
    state = NoiseState{};
}

void Set_Noise_Generator(NoiseGenerator generator) {
    state.generator = generator;
}

NoiseGenerator Resolve_Noise_Generator(NoiseGenerator generator) {
    return generator == NoiseGenerator::Global ? state.generator : generator;
}

void Set_Number_Of_Waves(int count) {
    count = std::max(count, 1);
    // An unchanged count keeps the existing block; any other count replaces it, and spans obtained
    // earlier no longer point at live sources.
    if (count != std::ssize(state.waves)) build_wave_sources(count);
}

std::span<const WaveSource> Wave_Sources() {
    return state.waves;
}

int Noise_Hash(std::uint32_t index) {
    return hash_table[index & hash_mask];
}

// The hash yields one of 4096 seeds, so distant cubes can share a sequence, and the seeds repeat
// every 4096 cubes along each axis.
RandomSequence Cube_Sequence(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {hash_table[hash_table[hash_table[x & hash_mask] ^ (y & hash_mask)] ^ (z & hash_mask)]};
}

RandomSequence Cube_Sequence(const Vector3& corner) {
    return Cube_Sequence(Wrap_To_Int32(corner.x), Wrap_To_Int32(corner.y), Wrap_To_Int32(corner.z));
}

double Noise(const Vector3& point, NoiseGenerator generator) {
    return noise_of(point, generator_in_force(generator));
}

// Each component reads its own four entries from the same starting place. The choice of noise
// generator has no effect here.
Vector3 DNoise(const Vector3& point) {
    Count(Counter::DNoiseCalls);
    return blend_corners<Vector3>(point, [](const double* entries, const Vector3& offset) {
        return Vector3{corner_plane(entries, offset), corner_plane(entries + 4, offset),
                       corner_plane(entries + 8, offset)};
    });
}

double Turbulence(const Vector3& point, const Octaves& octaves, NoiseGenerator generator) {
    generator = generator_in_force(generator);
    if (generator == NoiseGenerator::Clipped) {
        const auto sample = [&](const Vector3& at) { return noise_of(at, generator); };
        return add_finer_octaves(sample(point), point, octaves, sample);
    }
    // The other generators have half the contrast; stretch them so that turbulence keeps its strength.
    const auto sample = [&](const Vector3& at) { return 2.0 * noise_of(at, generator) - 0.5; };
    // Noise of 0.25 becomes 0 and 0.75 becomes 1. Only the first octave is clamped; finer ones may
    // go as low as -0.5 and so subtract from the sum.
    return add_finer_octaves(std::clamp(sample(point), 0.0, 1.0), point, octaves, sample);
}

Vector3 Vector_Turbulence(const Vector3& point, const Octaves& octaves) {
    return add_finer_octaves(DNoise(point), point, octaves, DNoise);
}

double sine_wave_value(double x) {
    const double magnitude = std::abs(x);
    // The two constants multiply to two pi. Taking the fraction of the magnitude and restoring the
    // sign afterwards keeps the function odd: 0.25 gives 1 and -0.25 gives -1.
    const double sine = std::sin((magnitude - std::floor(magnitude)) * 50000.0 * 0.00012566370614359174);
    return x < 0.0 ? -sine : sine;
}

double triangle_wave_value(double x) {
    // For negative x this measures up from the whole number below: -0.25 gives 0.75 and so a
    // result of 0.5. A negative whole number gives 1, which also ends as 0.
    const double fraction = x >= 0.0 ? x - std::floor(x) : x + std::floor(-x) + 1.0;
    return 2.0 * (fraction >= 0.5 ? 1.0 - fraction : fraction);
}

}  // namespace corvel
