/*
 * Tests the tree that stores radiosity samples, from the choice of a cell, through the search
 * around a point, to the weighting of what is found. A sample is filed under the cell for a sphere
 * whose radius is its harmonic mean distance, so a search near a point must offer every sample
 * whose sphere contains that point. The search is compared with a plain loop over all samples.
 */
#include "render/radiosity/octree.h"

#include <random>
#include <set>

#include "render/radiosity/reuse.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

struct RadiosityOctree : EngineTest {
    void insert(const RadiositySample& sample) {
        Insert_Radiosity_Block(tree, sample, Octree_Id_For_Sphere(sample.point, sample.harmonic_mean_distance));
    }

    Octree tree;
};

TEST_F(RadiosityOctree, FilesASphereInTheSmallestCellThatInfluencesAllOfIt) {
    EXPECT_EQ(Octree_Id_For_Sphere({}, 0.3), (OctreeId{{9'999'999, 9'999'999, 9'999'999}, 127}));
    // A radius of zero, a huge one and an infinite one, at coordinates near the limit of a double,
    // must still give a cell of finite size.
    for (const double radius : {0.0, 1e300, HUGE_VAL}) {
        const OctreeId id = Octree_Id_For_Sphere({1e308, -1e308, 0.0}, radius);
        EXPECT_TRUE(std::isfinite(id.edge())) << radius;
    }
}

TEST_F(RadiosityOctree, FindsEverySampleThatAPlainSearchFinds) {
    // The fixed seed makes every run test the same samples.
    std::mt19937 random(1);
    const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    const auto within = [&](double r) { return Vector3{between(-r, r), between(-r, r), between(-r, r)}; };

    // Two of the clusters lie at and beyond the corner from which cells are counted.
    const std::array centres{Vector3{}, Vector3{5000, -300, 1e6}, Uniform_Vector(-octree_offset), Vector3{-4e7, 0, 9}};
    std::vector<RadiositySample> samples;
    for (int i = 0; i < 2000; ++i) {
        RadiositySample& sample = samples.emplace_back();
        sample.point = centres[i % centres.size()] + within(20);
        // Radii run from about 0.0025 to 20, so samples land in cells of very different sizes.
        sample.harmonic_mean_distance = static_cast<float>(std::exp(between(-6, 3)));
        // The index serves as the sample's identity in the comparison below.
        sample.nearest_distance = static_cast<float>(i);
        sample.depth = static_cast<std::int16_t>(1 + i % 3);
        insert(sample);
    }

    for (const RadiositySample& near : samples) {
        // The point lies just inside this sample's own sphere, so at least one sample is expected
        // each time.
        const Vector3 point = near.point + 0.999 * near.harmonic_mean_distance * Normalised(within(1));
        const auto note_in = [&](std::multiset<float>& found) {
            // The traversal may offer samples that do not reach the point, so both searches apply
            // the same distance test. A multiset also reveals a sample offered twice.
            return [&](const RadiositySample& sample) {
                if (Distance(sample.point, point) < sample.harmonic_mean_distance)
                    found.insert(sample.nearest_distance);
            };
        };
        std::multiset<float> expected;
        std::multiset<float> found;
        for (const RadiositySample& sample : samples) {
            if (sample.depth == near.depth) note_in(expected)(sample);
        }
        Traverse_Octree_Near(*tree, point, near.depth, note_in(found));
        ASSERT_EQ(found, expected);
    }
}

TEST_F(RadiosityOctree, ReusesASampleOnlyWhereItIsLikelyToHold) {
    const Vector3 up{0, 1, 0};
    insert({.point = {},
            .normal = up,
            .gradient = {Colour{}, Colour{}, Colour{.red = 0.25F, .green = 2.0F}},
            .illuminance = {0.5F, 0.5F, 0.5F},
            .harmonic_mean_distance = 1.0F,
            .nearest_distance = 0.25F,
            .nearest_direction = {1, 0, 0}});
    const auto reuse = [&](const Vector3& point, const Vector3& normal) {
        return Reuse_Radiosity_Samples(tree, {point, normal, 1, 1.0});
    };

    EXPECT_EQ(reuse({}, up).weight, 1.0);
    // Half the reach remains at a distance of 0.5, and its fourth root is about 0.84.
    EXPECT_NEAR(reuse({0, 0, 0.5}, up).weight, std::pow(0.5, 0.25), 1e-9);
    // The gradient along z adds 0.25 * 0.5 to red, giving 0.625. Green would become 0.5 + 2 * 0.5
    // = 1.5 but is held at 1.0, and blue has no gradient.
    EXPECT_THAT(reuse({0, 0, 0.5}, up).illuminance(), Is_Near({0.625, 1.0, 0.5}));
    EXPECT_EQ(reuse({-0.5, 0, 0}, up).count, 1);
    // The nearest surface is 0.25 away along x, so this step goes past it, while the same step in
    // the other direction is accepted.
    EXPECT_EQ(reuse({0.5, 0, 0}, up).count, 0) << "towards the nearest surface";
    EXPECT_EQ(reuse({0, 0, 1.1}, up).count, 0) << "too far";
    EXPECT_EQ(reuse({0, -0.1, 0.5}, up).count, 0) << "behind the sample's surface";
    EXPECT_EQ(reuse({}, Normalised({1, 1, 0})).count, 0) << "turned away";
}

}  // namespace
}  // namespace corvel::test
