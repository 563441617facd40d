/*
 * Checks the photon map apart from any rendering: storing photons, sorting them, and gathering
 * those nearest to a point. The fixture fills a map with random or regular points and compares the
 * search with one that simply tries each photon. Photons are added first, then sorted, and only
 * then gathered or used to estimate a radius.
 */
#include "render/photons/photon_map.h"

#include <algorithm>
#include <random>

#include "math/numeric.h"
#include "render/photons/photon_gather.h"
#include "scene/global_settings.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

class PhotonMapTest : public EngineTest {
protected:
    // The settings are global, so each test starts from the defaults.
    PhotonMapTest() { global_settings = GlobalSettings{}; }

    void add(const Vector3& point) { Add_Photon(map, point, {0.0, 1.0, 0.0}, Uniform_Vector(1.0)); }

    // With `grain` steps along each axis; a coarse one makes many photons share a coordinate.
    Vector3 random_point(unsigned grain) {
        const auto coordinate = [&] { return static_cast<double>(random() % grain) / grain; };
        return {coordinate(), coordinate(), coordinate()};
    }

    std::vector<double> plain_search(const PhotonQuery& query) const {
        std::vector<double> distances;
        for (const Photon& photon : map.photons) {
            const Vector3 offset = photon.point() - query.point;
            // The normal stretches distances out of the surface's plane, which flattens the search
            // volume, while a zero normal leaves a sphere. The formula must match the real search
            // to the last bit, as the test compares for equality.
            const double distance = Length_Squared(offset) * (1.0 + 16.0 * std::abs(Dot(offset, query.normal)));
            if (distance < Square(query.radius)) distances.push_back(distance);
        }
        std::ranges::sort(distances);
        distances.resize(std::min(distances.size(), query.most));
        return distances;
    }

    PhotonMap map;
    std::mt19937 random;
};

TEST_F(PhotonMapTest, GathersWhatAPlainSearchFinds) {
    GatheredPhotons found;
    for (const unsigned grain : {4U, 100000U}) {
        for (const int count : {0, 1, 2, 3, 4, 11, 1000}) {
            map = PhotonMap{};
            for (int i = 0; i < count; ++i) add(random_point(grain));
            Sort_Photon_Map(map.photons);

            for (std::size_t i = 0; i < 60; ++i) {
                // The limit runs through 1, 8, 15, 22 and 29, so that some lists fill up and
                // others stay short.
                const PhotonQuery query{random_point(1000), i % 2 == 0 ? 0.3 : 2.0, 1 + i % 5 * 7,
                                        i % 3 == 0 ? Vector3{0.6, 0.0, 0.8} : Vector3{}};
                Gather_Photons(map, query, found);
                std::vector<double> distances;
                for (const NearPhoton& kept : found.photons) distances.push_back(kept.distance_squared);
                std::ranges::sort(distances);

                ASSERT_EQ(distances, plain_search(query)) << count << " photons, query " << i;
                // A full list shrinks the radius to its farthest photon, and a short one keeps the
                // radius asked for.
                EXPECT_DOUBLE_EQ(found.radius,
                                 distances.size() == query.most ? std::sqrt(distances.back()) : query.radius);
            }
        }
    }
}

TEST_F(PhotonMapTest, KeepsEveryDirectionToWithinAStep) {
    const std::vector<Vector3> directions{{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 2, -3}, {-2, -1, 1}, {1, 0, 1e-9}};
    for (const Vector3& direction : directions) {
        Add_Photon(map, {}, Normalised(direction), {});
        EXPECT_THAT(map.photons.back().towards_source(), Is_Near(Normalised(direction), pi / 127));
    }
    // Straight up is 63.5 steps of pi / 127, stored as 63.
    EXPECT_EQ(map.photons.front().theta, 63);
}

TEST_F(PhotonMapTest, SettlesOnARadiusThatHoldsAFullList) {
    constexpr int side = 150;
    // One photon stands on each unit of area, so a circle of radius sqrt(100 / pi), about 5.64,
    // holds a hundred.
    for (int i = 0; i < side * side; ++i) add({static_cast<double>(i / side), 0.0, static_cast<double>(i % side)});
    Sort_Photon_Map(map.photons);

    // The thin rim widens it.
    const double holds_a_hundred = std::sqrt(100.0 / pi);
    Estimate_Gather_Radius(map, {}, false);
    EXPECT_GT(map.gather_radius, holds_a_hundred);
    EXPECT_LT(map.gather_radius, 2.5 * holds_a_hundred);

    // The two numbers are multiplied to 1.5, unless the flag is set, when the second stands alone.
    Estimate_Gather_Radius(map, {0.5, 3.0}, false);
    EXPECT_EQ(map.gather_radius, 1.5);
    Estimate_Gather_Radius(map, {0.5, 3.0}, true);
    EXPECT_EQ(map.gather_radius, 3.0);
}

}  // namespace
}  // namespace corvel::test
