#include "surface/crackle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "math/numeric.h"
#include "surface/random.h"

namespace corvel {
namespace {

// A metric says what one axis adds to a distance (`term`) and how a sum of terms becomes a length (`root`).
struct EuclideanMetric {
    double term(double difference) const { return difference * difference; }
    double least_term(double gap) const { return gap * gap; }
    double offset_term(double offset) const { return offset * offset; }
    double root(double sum) const { return std::sqrt(sum); }
};

struct CityBlockMetric {
    double term(double difference) const { return std::abs(difference); }
    double least_term(double gap) const { return gap; }
    double offset_term(double offset) const { return offset; }
    double root(double sum) const { return sum; }
};

struct PowerMetric {
    double power;

    double term(double difference) const { return std::pow(std::abs(difference), power); }
    double least_term(double gap) const { return power > 0.0 ? std::pow(gap, power) : 0.0; }
    double offset_term(double offset) const { return offset != 0.0 ? std::pow(offset, power) : 0.0; }
    double root(double sum) const { return std::pow(sum, 1.0 / power); }
};

template <typename Action>
auto with_metric(double power, Action action) {
    if (power == 2.0) return action(EuclideanMetric{});
    if (power == 1.0) return action(CityBlockMetric{});
    return action(PowerMetric{power});
}

// One of the five layers of cubes that are searched along an axis.
struct Slab {
    double corner;
    std::uint32_t index;
    double least_term;  // no point in the slab adds less to a distance
    bool outer;         // two steps from the point's own
};

// Nearest first, so that the search can stop at the first slab that is too far.
template <typename Metric>
std::array<Slab, 5> slabs_around(double coordinate, const Metric& metric) {
    const double home = std::floor(coordinate - epsilon);
    const auto index = static_cast<std::uint32_t>(Wrap_To_Int32(home));
    const double within = std::clamp(coordinate - home, 0.0, 1.0);
    const int towards = within < 0.5 ? -1 : 1;
    const double gap = std::min(within, 1.0 - within);
    const auto slab = [&](int step, double distance) {
        return Slab{home + step, index + step, metric.least_term(distance), step * step > 1};
    };
    return {Slab{home, index, 0.0, false}, slab(towards, gap), slab(-towards, 1.0 - gap), slab(2 * towards, 1.0 + gap),
            slab(-2 * towards, 2.0 - gap)};
}

struct NearestPoints {
    static constexpr double none = std::numeric_limits<double>::infinity();

    std::array<double, 3> sums{none, none, none};  // ascending
    Vector3 nearest;

    void offer(const Vector3& point, double sum) {
        if (sum < sums[0]) nearest = point;
        sums[2] = std::min(sums[2], std::max(sums[1], sum));
        sums[1] = std::min(sums[1], std::max(sums[0], sum));
        sums[0] = std::min(sums[0], sum);
    }
};

// Finds the `count` nearest points among the 81 cubes that are two steps away along one axis at most. Cubes that
// cannot hold a nearer point are skipped, which leaves about a dozen.
template <typename Metric>
NearestPoints find_nearest(const Vector3& point, const Metric& metric, int count) {
    const auto xs = slabs_around(point.x, metric);
    const auto ys = slabs_around(point.y, metric);
    const auto zs = slabs_around(point.z, metric);
    NearestPoints found;
    const double& reach = found.sums[count - 1];
    for (const Slab& x : xs) {
        if (x.least_term > reach) break;
        for (const Slab& y : ys) {
            if (x.least_term + y.least_term > reach || (x.outer && y.outer)) break;
            for (const Slab& z : zs) {
                if (x.least_term + y.least_term + z.least_term > reach || (z.outer && (x.outer || y.outer))) break;
                RandomSequence sequence = Cube_Sequence(x.index, y.index, z.index);
                const Vector3 candidate{x.corner + sequence.next_fraction(), y.corner + sequence.next_fraction(),
                                        z.corner + sequence.next_fraction()};
                const Vector3 difference = candidate - point;
                found.offer(candidate,
                            metric.term(difference.x) + metric.term(difference.y) + metric.term(difference.z));
            }
        }
    }
    return found;
}

template <typename Metric>
double weighted_distances(const Vector3& point, const CrackleValues& crackle, const Metric& metric) {
    const int count = crackle.form.z != 0.0 ? 3 : crackle.form.y != 0.0 ? 2 : 1;
    const NearestPoints found = find_nearest(point, metric, count);
    const double offset = metric.offset_term(crackle.offset);
    double value = 0.0;
    for (int rank = 0; rank < count; ++rank) value += crackle.form[rank] * metric.root(found.sums[rank] + offset);
    return value;
}

}  // namespace

Vector3 Nearest_Cell_Point(const Vector3& point, double metric) {
    return with_metric(metric, [&](const auto& kind) { return find_nearest(point, kind, 1).nearest; });
}

double crackle_pattern(const Vector3& point, const TPattern& pattern) {
    const auto& crackle = std::get<CrackleValues>(pattern.values);
    if (crackle.solid) return Noise(Nearest_Cell_Point(point, crackle.metric), pattern.noise_generator);
    const double value =
        with_metric(crackle.metric, [&](const auto& metric) { return weighted_distances(point, crackle, metric); });
    return value > 0.0 ? std::min(value, 1.0) : 0.0;
}

}  // namespace corvel
