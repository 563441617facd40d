#include "render/radiosity/reuse.h"

#include <cmath>

#include "math/numeric.h"

namespace corvel {

namespace {

constexpr double same_place = 1e-6;
constexpr double least_weight = 0.001;

// The sine of the angle by which a point may lie behind a sample's surface. Beyond it, it sees things that the sample
// does not.
constexpr double most_behind = 0.05;

// 0 for a sample that is of no use. `offset` leads from the sample to the point.
double sample_weight(const RadiositySample& sample, const Vector3& offset, const RadiosityQuery& query) {
    // This much is known without a root, and settles it for samples round a corner.
    const double turn = std::abs(1.0 - Dot(query.normal, sample.normal));
    if (4.0 * turn >= Square(query.error_bound)) return 0.0;

    const double distance = Length(offset);
    double radius = sample.harmonic_mean_distance;
    if (distance > same_place) {
        const Vector3 direction = offset / distance;
        const Vector3 normals = query.normal + sample.normal;
        if (Dot(direction, normals) <= -most_behind * Length(normals)) return 0.0;

        // The light changes fastest towards the nearest surface.
        const double towards = Dot(direction, sample.nearest_direction);
        if (towards > 0.0) radius = radius * (1.0 - towards) + sample.nearest_distance * towards;
    }
    if (distance >= radius * query.error_bound) return 0.0;

    const double error = 2.0 * std::sqrt(turn) + distance / radius;
    return error < query.error_bound ? std::sqrt(std::sqrt(1.0 - error / query.error_bound)) : 0.0;
}

Vector3 extrapolate(const RadiositySample& sample, const Vector3& offset) {
    Vector3 light = Rgb(sample.illuminance);
    for (const Axis axis : all_axes) light += Rgb(sample.gradient[axis]) * offset[axis];
    return Min(Max(light, {}), Uniform_Vector(1.0));
}

void average_near_samples(const RadiositySample& sample, const RadiosityQuery& query, RadiosityAverage& average) {
    const Vector3 offset = query.point - sample.point;
    if (Length_Squared(offset) >= Square(sample.harmonic_mean_distance * query.error_bound)) return;

    const double weight = sample_weight(sample, offset, query);
    if (weight <= least_weight) return;
    average.weighted_sum += weight * extrapolate(sample, offset);
    average.weight += weight;
    ++average.count;
}

}  // namespace

RadiosityAverage Reuse_Radiosity_Samples(const Octree& tree, RadiosityQuery query) {
    RadiosityAverage average;
    if (!tree) return average;
    query.error_bound *= 1 << (query.depth - 1);
    Traverse_Octree_Near(*tree, query.point, query.depth,
                         [&](const RadiositySample& sample) { average_near_samples(sample, query, average); });
    return average;
}

}  // namespace corvel
