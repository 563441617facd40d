/*
 * Tests the noise functions and what is built on them: turbulence, waves, ripples and crackle.
 * They share tables, a random seed and a list of wave sources, which Initialize_Noise must set up
 * before the first call and brings back to their starting state when called again. Expected
 * results come from a second, plainer calculation, such as hashing a lattice corner step by step
 * or searching the cubes for crackle without shortcuts.
 */
#include "surface/noise.h"

#include <algorithm>
#include <limits>
#include <set>

#include "base/language_version.h"
#include "base/scoped_value.h"
#include "surface/crackle.h"
#include "surface/noise_values.h"
#include "surface/normal.h"
#include "surface/probes.h"

namespace corvel::test {
namespace {

using enum NoiseGenerator;

// Sets up the tables anew for each test, so a changed seed or wave count does not reach the next
// one.
struct NoiseTest : EngineTest {
    NoiseTest() { Initialize_Noise(); }
    ~NoiseTest() override { Free_Noise_Tables(); }
};

std::vector<Vector3> scattered_points(int count) {
    // The fixed seed gives the same points in every run, spread over -100 to 100 on each axis.
    RandomSequence sequence{7};
    std::vector<Vector3> points(count);
    for (Vector3& point : points) {
        for (const Axis axis : all_axes) point[axis] = 200.0 * sequence.next_fraction() - 100.0;
    }
    return points;
}

TEST_F(NoiseTest, EveryFrameDrawsTheSameRandomNumbers) {
    const int first = Random_Number();
    Initialize_Noise();
    EXPECT_EQ(Random_Number(), first);

    Set_Random_Seed(1);
    // From seed 1 the next state is 1812433253 + 12345 = 1812445598; dropping 16 bits leaves
    // 27655.
    EXPECT_EQ(Random_Number(), (1812433253 + 12345) >> 16);
}

TEST_F(NoiseTest, TheHashIsAPermutation) {
    std::set<int> seen;
    for (int i = 0; i < noise_hash_size; ++i) seen.insert(Noise_Hash(i));
    // With 4096 different results no two inputs collide. As 4095 is the largest, non-negative
    // results must then be the numbers 0 to 4095, once each.
    EXPECT_EQ(seen.size(), 4096u);
    EXPECT_EQ(*seen.rbegin(), 4095);
}

TEST_F(NoiseTest, EachGeneratorIsCentredAndContinuousAcrossCells) {
    const std::vector<Vector3> points = scattered_points(2000);
    for (const NoiseGenerator generator : {Clipped, RangeCorrected, Gradient}) {
        double sum = 0.0, sum_of_squares = 0.0;
        for (const Vector3& point : points) {
            const double value = Noise(point, generator);
            sum += value;
            sum_of_squares += (value - 0.5) * (value - 0.5);

            // The Gradient cells are shifted by this offset, so the tested corner moves with them.
            // The step along the diagonal crosses three cell faces at once.
            const Vector3 corner = Vector3{std::floor(point.x), std::floor(point.y), std::floor(point.z)} -
                                   Uniform_Vector(generator == Gradient ? 0.023157213 : 0.0);
            ASSERT_NEAR(Noise(corner - Uniform_Vector(1e-6), generator),
                        Noise(corner + Uniform_Vector(1e-6), generator), 1e-4);
        }
        EXPECT_NEAR(sum / 2000, 0.5, 0.05);
        // A generator stuck at 0.5 would pass the test of the mean and fail here.
        EXPECT_GT(sum_of_squares / 2000, 0.01);
    }
    // The hash wraps round between these two cells.
    EXPECT_THAT(DNoise(Uniform_Vector(2288 - 1e-6)), Is_Near(DNoise(Uniform_Vector(2288 + 1e-6)), 1e-4));
}

TEST_F(NoiseTest, TheLatticeGeneratorsAndVectorNoiseShareOneField) {
    for (const Vector3& point : scattered_points(20)) {
        const double raw = DNoise(point).x;
        EXPECT_DOUBLE_EQ(Noise(point, Clipped), std::clamp(raw + 0.5, 0.0, 1.0));
        // A raw 0 gives about 0.5155, and raw values from -1.05242 to about 0.989 cover 0 to 1
        // without a clamp.
        EXPECT_DOUBLE_EQ(Noise(point), (raw + 1.05242) * 0.48985582);
    }
}

// Every default noise picture rests on the value table, whose ends are fixed and whose other values are drawn.
TEST_F(NoiseTest, ALatticePointTakesItsCornersTableValue) {
    EXPECT_THAT(std::vector(noise_values.begin(), noise_values.begin() + 6),
                testing::ElementsAre(-1.0, 0.604974, -0.937102, 0.414115, 0.576226, -0.0161593));
    EXPECT_THAT(std::vector(noise_values.end() - 3, noise_values.end()),
                testing::ElementsAre(-0.420127, -0.427878, 0.566186));
    EXPECT_THAT(noise_values, testing::Each(testing::AllOf(testing::Ge(-1.0), testing::Le(0.998749))));

    for (const Vector3& corner : {Vector3{0, 0, 0}, Vector3{3, -7, 12}, Vector3{-2289, 5, -1}}) {
        const auto hashed = [](double coordinate) {
            // The signed integer keeps negative cells in sequence: -2289 + 1808 = -481, whose low
            // 12 bits are 3615. Cell 2288 gives 4096, which wraps to 0.
            return static_cast<std::uint32_t>(static_cast<std::int64_t>(coordinate) + 1808) & 4095;
        };
        // Each axis is mixed in after the previous one has been hashed, so the order x, y, z
        // matters. The low 8 bits pick the entry; one of 0.604974 would give noise of 0.802487.
        const int k = Noise_Hash(Noise_Hash(Noise_Hash(hashed(corner.x)) ^ hashed(corner.y)) ^ hashed(corner.z)) & 255;
        EXPECT_DOUBLE_EQ(Noise(corner, Clipped), std::clamp(0.5 + noise_values[k] / 2, 0.0, 1.0)) << corner.x;
    }
}

TEST_F(NoiseTest, OldScenesAlwaysGetTheFirstGenerator) {
    const Vector3 point{0.3, 1.7, -2.2};
    const double clipped = Noise(point, Clipped);
    // At this version even an explicit request for Gradient gives the Clipped result.
    const ScopedValue version(language_version, 310);
    EXPECT_EQ(Noise(point, Gradient), clipped);
}

TEST_F(NoiseTest, TurbulenceClampsOnlyItsFirstOctave) {
    // The octaves have frequencies 1, 3 and 9 and weights 1, 1/4 and 1/16. A float holds 3 and
    // 0.25 exactly, so the results can be compared to 1e-12.
    const Octaves octaves{.count = 3, .lambda = 3.0f, .omega = 0.25f};
    const auto stretched = [](const Vector3& point) { return 2.0 * Noise(point) - 0.5; };
    for (const Vector3& p : scattered_points(100)) {
        EXPECT_NEAR(Turbulence(p, octaves),
                    std::clamp(stretched(p), 0.0, 1.0) + stretched(3.0 * p) / 4 + stretched(9.0 * p) / 16, 1e-12);
        EXPECT_THAT(Vector_Turbulence(p, octaves),
                    Is_Near(DNoise(p) + DNoise(3.0 * p) / 4.0 + DNoise(9.0 * p) / 16.0, 1e-12));
    }
}

TEST_F(NoiseTest, CoordinatesBeyondAnyIntegerStillGiveNoise) {
    // The first two exceed 32 bits, the third exceeds 64 and the last is no number, so a plain
    // cast to such an integer would be undefined. A NaN result would fail both bounds below.
    for (const double far : {3e9, -1e17, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        for (const NoiseGenerator generator : {Clipped, Gradient}) {
            EXPECT_THAT(Noise(Uniform_Vector(far), generator), testing::AllOf(testing::Ge(0.0), testing::Le(1.0)));
        }
        EXPECT_TRUE(Is_Finite(DNoise(Uniform_Vector(far))));
    }
}

TEST_F(NoiseTest, MoreWavesExtendTheSameSourcesAndLastForOneFrame) {
    // A copy, since a reference could dangle once the list grows.
    const WaveSource tenth = Wave_Sources().back();
    const std::uint32_t seed = Get_Random_Seed();
    Set_Number_Of_Waves(40);
    ASSERT_EQ(Wave_Sources().size(), 40u);
    EXPECT_EQ(Wave_Sources()[9].frequency, tenth.frequency);
    EXPECT_NEAR(Length(Wave_Sources()[39].position), 1.0, 1e-12);
    // Extra sources must not use up numbers of the shared sequence, or later random choices would
    // depend on the wave count.
    EXPECT_EQ(Get_Random_Seed(), seed);

    Set_Number_Of_Waves(-3);
    EXPECT_EQ(Wave_Sources().size(), 1u);
    Initialize_Noise();
    EXPECT_EQ(Wave_Sources().size(), 10u);
}

TEST_F(NoiseTest, RipplesAndWavesSpreadFromTheirSource) {
    Set_Number_Of_Waves(1);
    const auto [source, frequency] = Wave_Sources().front();
    const Vector3 up{0.0, 1.0, 0.0}, outward{1.0, 0.0, 0.0};
    TNormal water;

    // A quarter of a wavelength out, the sine is 1.
    water.type = Pattern_Type::Ripples;
    EXPECT_NEAR(Evaluate_TPat(water, source + 0.25 * outward, nullptr), 1.0, 1e-9);
    EXPECT_THAT(Perturb_Normal(up, water, source + 0.25 * outward, nullptr),
                Is_Near(Normalised(up + 0.5 * outward), 1e-9));
    // At the source itself there is no outward direction, so the normal stays as it was.
    EXPECT_THAT(Perturb_Normal(up, water, source, nullptr), Is_Near(up, 1e-9));

    water.type = Pattern_Type::Waves;
    const Vector3 crest = source + 0.25 / frequency * outward;
    // Slower waves are taller: a frequency of 0.25 gives 0.5 + 0.8 = 1.3, which fmod brings back
    // to 0.29999.
    EXPECT_NEAR(Evaluate_TPat(water, crest, nullptr), std::fmod(0.5 + 0.2 / frequency, 1.00001), 1e-9);
    EXPECT_THAT(Perturb_Normal(up, water, crest, nullptr), Is_Near(Normalised(up + 0.5 / frequency * outward), 1e-9));

    // Without a map of its own, a plain normal has no bump to give.
    water.type = Pattern_Type::Plain;
    EXPECT_THAT(Perturb_Normal(up, water, crest, nullptr), Is_Near(up, 1e-9));
}

// The three least distances, from all 81 cubes without any shortcut.
Vector3 exhaustive_distances(const Vector3& point, double metric, double offset) {
    std::vector<double> distances;
    for (int slot = 0; slot < 125; ++slot) {
        // The base 5 digits of the slot become steps from -2 to 2: slot 37 has digits 1, 2, 2 and
        // gives (-1, 0, 0).
        const Vector3 step{slot / 25 - 2.0, slot / 5 % 5 - 2.0, slot % 5 - 2.0};
        // Cubes two steps away on more than one axis are dropped, which leaves 27 inner cubes and
        // 54 beyond the faces.
        if ((std::abs(step.x) == 2) + (std::abs(step.y) == 2) + (std::abs(step.z) == 2) > 1) continue;
        const Vector3 cube = Vector3{std::floor(point.x), std::floor(point.y), std::floor(point.z)} + step;
        // The cube's own sequence places its point, so the fractions must be drawn in the order of
        // the axes.
        RandomSequence sequence = Cube_Sequence(cube);
        // The offset counts as a fourth coordinate difference, which keeps the distance from
        // falling below it.
        double sum = std::pow(offset, metric);
        for (const Axis axis : all_axes) {
            sum += std::pow(std::abs(cube[axis] + sequence.next_fraction() - point[axis]), metric);
        }
        distances.push_back(std::pow(sum, 1.0 / metric));
    }
    std::ranges::sort(distances);
    return {distances[0], distances[1], distances[2]};
}

// The points lie far apart, so many of their cubes share a hash.
TEST_F(NoiseTest, CrackleAgreesWithAnExhaustiveSearch) {
    const CrackleValues cases[] = {{}, {{0.1, 0.1, 0.2}, 1.0, 0.3}, {{0.5, 0, 0}, 3.5, 0.2}, {{0, 0, 0.1}, 0.7}};
    for (const CrackleValues& crackle : cases) {
        TPattern pattern;
        pattern.values = crackle;
        for (const Vector3& point : scattered_points(1000)) {
            const double expected = Dot(crackle.form, exhaustive_distances(point, crackle.metric, crackle.offset));
            ASSERT_NEAR(crackle_pattern(point, pattern), std::min(expected, 1.0), 1e-9);
        }
    }
}

}  // namespace
}  // namespace corvel::test
