#include "render/photons/photon_gather.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/cooperate.h"
#include "base/statistics.h"
#include "geometry/intersection.h"
#include "math/numeric.h"
#include "render/photons/photon_map.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

constexpr double off_plane_penalty = 16.0;

// Once the list is full it is a heap with the farthest photon first, and the search shrinks to that one's distance.
class PhotonSearch {
public:
    PhotonSearch(const PhotonQuery& query, Array<NearPhoton>& kept)
        : point_{query.point.x, query.point.y, query.point.z},
          normal_(query.normal),
          most_(query.most),
          reach_squared_(Square(query.radius)),
          kept_(kept) {}

    void search(std::span<const Photon> range) {
        while (!range.empty()) {
            const std::size_t middle = (range.size() - 1) / 2;
            const Photon& node = range[middle];
            const double past_split = point_[node.split_axis] - node.position[node.split_axis];
            std::span<const Photon> own_side = range.first(middle);
            std::span<const Photon> other_side = range.subspan(middle + 1);
            if (past_split >= 0.0) std::swap(own_side, other_side);

            range = own_side;
            if (Square(past_split) >= reach_squared_) continue;
            consider(node);
            if (!own_side.empty()) search(own_side);
            if (Square(past_split) >= reach_squared_) return;
            range = other_side;
        }
    }

    double reach() const { return std::sqrt(reach_squared_); }

private:
    void consider(const Photon& photon) {
        const Vector3 offset = photon.point() - Vector3{point_[X], point_[Y], point_[Z]};
        const double distance_squared =
            Length_Squared(offset) * (1.0 + off_plane_penalty * std::abs(Dot(offset, normal_)));
        if (!(distance_squared < reach_squared_)) return;

        Count(Counter::PhotonQueueInsertions);
        if (kept_.size() == most_) {
            Count(Counter::PhotonQueueRemovals);
            sink(0, {distance_squared, &photon});
        } else {
            kept_.push_back({distance_squared, &photon});
            if (kept_.size() < most_) return;
            for (std::size_t i = most_ / 2; i-- > 0;) sink(i, kept_[i]);
        }
        reach_squared_ = kept_.front().distance_squared;
    }

    // Replaces the entry at `place`, and lets the new one down to where it belongs.
    void sink(std::size_t place, NearPhoton entry) {
        NearPhoton* const heap = kept_.data();
        for (std::size_t child = 2 * place + 1; child < most_; child = 2 * place + 1) {
            if (child + 1 < most_) child += heap[child + 1].distance_squared > heap[child].distance_squared;
            if (heap[child].distance_squared <= entry.distance_squared) break;
            heap[place] = heap[child];
            place = child;
        }
        heap[place] = entry;
    }

    std::array<double, 3> point_;
    Vector3 normal_;
    std::size_t most_;
    double reach_squared_;
    Array<NearPhoton>& kept_;
};

// Measures the density of a map around photons picked at random: per area on surfaces, per volume in media.
class DensityProbe {
public:
    // A list of one would hold only the picked photon itself.
    DensityProbe(const PhotonMap& map, bool is_media)
        : map_(map), is_media_(is_media), most_(std::max(global_settings.photons.max_gather_count, 2)) {}

    // 0 where so many photons coincide that there is nothing to measure.
    double density_within(double radius) {
        Check_User_Abort();
        const Photon& picked = map_.photons[random_() % map_.photons.size()];
        Gather_Photons(map_, {picked.point(), radius, most_}, found_);
        const double r = found_.radius;
        const double size = is_media_ ? 4.0 / 3.0 * pi * r * r * r : pi * r * r;
        return size > 0.0 ? static_cast<double>(found_.photons.size()) / size : 0.0;
    }

    double radius_of_full_list(double density) const {
        constexpr double about_a_third = 0.3333;
        const double size = global_settings.photons.max_gather_count / density;
        return is_media_ ? std::pow(3.0 * size / (4.0 * pi), about_a_third) : std::sqrt(size / pi);
    }

private:
    const PhotonMap& map_;
    bool is_media_;
    std::size_t most_;
    std::mt19937 random_;  // the same on every platform and in every frame
    GatheredPhotons found_;
};

double estimated_radius(const PhotonMap& map, bool is_media) {
    // The radius grows with the share of photons that lie in thin, but not empty, regions.
    constexpr double least_thin_density = 0.05;
    constexpr double most_thin_density = 0.7;
    constexpr double growth_if_all_thin = 20.0;

    const int samples = static_cast<int>(std::clamp<std::size_t>(map.photons.size() / 20, 100, 1000));
    DensityProbe probe(map, is_media);
    double total = 0.0;
    for (int i = 0; i < samples; ++i) total += probe.density_within(max_distance);
    const double mean = total / samples;
    if (mean == 0.0) return 0.0;

    const double radius = probe.radius_of_full_list(mean);
    int thin = 0;
    for (int i = 0; i < samples; ++i) {
        const double density = probe.density_within(radius);
        if (density > least_thin_density * mean && density < most_thin_density * mean) ++thin;
    }
    return radius * (1.0 + growth_if_all_thin * thin / samples);
}

}  // namespace

void Gather_Photons(const PhotonMap& map, const PhotonQuery& query, GatheredPhotons& found) {
    found.photons.clear();
    PhotonSearch search(query, found.photons);
    search.search(map.photons);
    found.radius = search.reach();
}

void Estimate_Gather_Radius(PhotonMap& map, const PhotonGatherRadius& given, bool is_media) {
    if (map.photons.empty()) return;
    const double radius = given.radius > 0.0 ? given.radius : estimated_radius(map, is_media);
    map.gather_radius = given.multiplier * radius * (is_media ? 2.0 : 1.0);
}

}  // namespace corvel
