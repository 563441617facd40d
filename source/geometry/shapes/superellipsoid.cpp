#include "geometry/shapes/superellipsoid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "geometry/shape_support.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-4;
constexpr double box_reach = 1.0001;
constexpr int max_passes = 20;
constexpr double largest_multiplied_exponent = 6.0;

// The first step of an approach, as a fraction of the way to the next sample.
constexpr double probing_step = 1e-4;

constexpr std::array<Vector3, 9> symmetry_planes{
    {{1, 1, 0}, {1, -1, 0}, {1, 0, 1}, {1, 0, -1}, {0, 1, 1}, {0, 1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

using SampleDistances = std::array<double, symmetry_planes.size() + 2>;

double exponent_power(double x, double exponent) {
    if (!(exponent >= 0.0 && exponent <= largest_multiplied_exponent)) return std::pow(x, exponent);
    const int whole = static_cast<int>(exponent);
    if (whole != exponent) return std::pow(x, exponent);

    double power = 1.0;
    for (int i = 0; i < whole; ++i) power *= x;
    return power;
}

// (|x|^a + |y|^a)^b. With a large a the sum vanishes within the cube although its power does not, so then x and y are
// taken as fractions of the larger of them.
double ring_power(const Superellipsoid& shape, double x, double y) {
    const double sum = exponent_power(x, shape.a) + exponent_power(y, shape.a);
    const double larger = std::max(x, y);
    if (sum >= std::numeric_limits<double>::min() || larger == 0.0) return exponent_power(sum, shape.b);
    const double fractions = exponent_power(x / larger, shape.a) + exponent_power(y / larger, shape.a);
    return std::pow(larger, shape.a * shape.b) * exponent_power(fractions, shape.b);
}

// Negative inside, positive outside.
double superellipsoid_value(const Superellipsoid& shape, const Vector3& point) {
    const Vector3 p = Abs(point);
    return ring_power(shape, p.x, p.y) + exponent_power(p.z, shape.c) - 1.0;
}

struct Span {
    double entry = -bound_huge;
    double exit = bound_huge;
};

std::optional<Span> ray_unit_cube(const LocalRay& ray) {
    Span span;
    for (const Axis axis : all_axes) {
        const double origin = ray.origin[axis];
        const double direction = ray.direction[axis];
        if (std::abs(direction) > epsilon) {
            const double exit_face = std::copysign(1.0, direction);
            span.entry = std::max(span.entry, (-exit_face - origin) / direction);
            span.exit = std::min(span.exit, (exit_face - origin) / direction);
        } else if (!(std::abs(origin) <= 1.0)) {
            return std::nullopt;
        }
    }
    span.entry = std::max(span.entry, min_depth);
    if (span.entry > span.exit) return std::nullopt;
    return span;
}

// The span's two ends and the crossings with the planes of symmetry between them, ascending.
std::span<const double> plane_crossings(const LocalRay& ray, const Span& span, SampleDistances& distances) {
    auto end = distances.begin();
    *end++ = span.entry;
    for (const Vector3& normal : symmetry_planes) {
        const double approach = Dot(normal, ray.direction);
        if (std::abs(approach) < epsilon) continue;
        const double distance = -Dot(normal, ray.origin) / approach;
        if (!(distance > span.entry && distance < span.exit)) continue;

        auto place = end++;
        for (; place[-1] > distance; --place) place[0] = place[-1];
        *place = distance;
    }
    *end++ = span.exit;
    return {distances.begin(), std::unique(distances.begin(), end)};
}

struct Sample {
    bool is_on_surface() const { return std::abs(value) < epsilon; }

    double distance;
    double value;
};

// The shape's function along one ray.
class RaySearch {
public:
    RaySearch(const Superellipsoid& shape, const LocalRay& ray) : shape_(shape), ray_(ray) {}

    Sample at(double distance) const { return {distance, superellipsoid_value(shape_, ray_.at(distance))}; }

    // Narrows the bracket between two samples of opposite sign, by a secant point and the midpoint in each pass.
    double solve_sq_hit1(const Sample& from, const Sample& to) const {
        const double fraction = std::abs(from.value) / std::abs(to.value - from.value);
        const auto is_before_root = [&](double distance) { return from.value * at(distance).value > 0.0; };

        double before = from.distance;
        double beyond = to.distance;
        for (int pass = 0; pass < max_passes; ++pass) {
            const double first = before + std::min(fraction, 0.5) * (beyond - before);
            const double second = before + std::max(fraction, 0.5) * (beyond - before);
            if (!is_before_root(first)) {
                beyond = first;
            } else if (is_before_root(second)) {
                before = second;
            } else {
                before = first;
                beyond = second;
            }
        }
        return std::abs(to.value) > std::abs(from.value) ? before : beyond;
    }

    // Follows the function by secant steps from a sample towards `limit`, in either direction, for as long as it
    // nears zero. This finds a surface that lies between two samples of the same sign.
    std::optional<double> approach_search(const Sample& start, double limit) const {
        const double span = limit - start.distance;
        Sample last = start;
        double next = start.distance + probing_step * span;
        for (int pass = 0; pass < max_passes && (limit - next) * span > 0.0; ++pass) {
            const Sample sample = at(next);
            if (sample.is_on_surface()) return sample.distance;
            if (last.value * sample.value < 0.0) return solve_sq_hit1(last, sample);
            if (!(std::abs(sample.value) < std::abs(last.value))) break;
            next -= sample.value * (sample.distance - last.distance) / (sample.value - last.value);
            last = sample;
        }
        return std::nullopt;
    }

private:
    const Superellipsoid& shape_;
    const LocalRay& ray_;
};

// Calls `wants_more(distance)` for each crossing strictly between two samples, and passes on a refusal.
bool search_between(const RaySearch& search, Sample from, Sample to, const auto& wants_more) {
    // A sample on the surface, as on a face that all but touches the cube, has no sign; a point just beside it has.
    const double step = probing_step * (to.distance - from.distance);
    if (from.is_on_surface()) from = search.at(from.distance + step);
    if (to.is_on_surface()) to = search.at(to.distance - step);
    if (from.is_on_surface() || to.is_on_surface()) return true;
    if (from.value * to.value < 0.0) return wants_more(search.solve_sq_hit1(from, to));

    const std::optional<double> first = search.approach_search(from, to.distance);
    if (!first) return true;
    if (!wants_more(*first)) return false;
    // The ray is back on the same side by the next sample, so it crosses once more.
    const std::optional<double> second = search.approach_search(to, *first);
    return !second || wants_more(*second);
}

// Between the planes of symmetry a shape that bulges, or is hollowed, in both directions meets a ray twice at most. One
// that bulges in one and is hollowed in the other can turn more often, and needs samples in between.
int pieces_between_planes(const Superellipsoid& shape) {
    constexpr int pieces_of_a_saddle = 8;
    return (shape.a < 1.0) == (shape.c < 1.0) ? 1 : pieces_of_a_saddle;
}

// Calls `wants_more(distance)` for each crossing, nearest first, until it returns false.
void walk_samples(const RaySearch& search, std::span<const double> distances, int pieces, const auto& wants_more) {
    Sample previous = search.at(distances.front());
    if (previous.is_on_surface() && !wants_more(previous.distance)) return;
    for (std::size_t i = 1; i < distances.size(); ++i) {
        for (int piece = 1; piece <= pieces; ++piece) {
            const Sample sample = search.at(std::lerp(distances[i - 1], distances[i], 1.0 * piece / pieces));
            if (!search_between(search, previous, sample, wants_more)) return;
            if (sample.is_on_surface() && !wants_more(sample.distance)) return;
            previous = sample;
        }
    }
}

bool All_Superellipsoid_Intersections(const Superellipsoid& shape, const Ray& ray, IntersectionStack& hits) {
    const LocalRay local = To_Shape_Space(ray, *shape.transform);
    bool found = false;
    if (const std::optional<Span> span = ray_unit_cube(local)) {
        SampleDistances storage;
        const std::span<const double> distances = plane_crossings(local, *span, storage);
        walk_samples(RaySearch(shape, local), distances, pieces_between_planes(shape), [&](double distance) {
            const double depth = local.depth(distance);
            found |= depth > min_depth && depth < max_distance && Push_If_Unclipped(hits, shape, ray, depth);
            // A CSG may reject the nearest hit.
            return !found || shape.type.has(ObjectType::CsgMember);
        });
    }
    return Counted(TestRow::Superellipsoid, found);
}

bool Inside_Superellipsoid(const Vector3& point, const Superellipsoid& shape) {
    return Unless_Inverted(shape, superellipsoid_value(shape, To_Shape_Space(point, shape)) < epsilon);
}

// sign(x) |x|^exponent. On a plane of symmetry, where a ridge would make it infinite, the two sides cancel.
double signed_power(double x, double exponent) {
    if (x == 0.0 && exponent < 0.0) return 0.0;
    return x >= 0.0 ? exponent_power(x, exponent) : -exponent_power(-x, exponent);
}

// The gradient, with x and y divided by the larger of them so that no factor overflows near a pole.
Vector3 Superellipsoid_Normal(const Superellipsoid& shape, const Intersection& hit) {
    const Vector3 p = To_Shape_Space(hit.point, shape);
    const double scale = std::max(std::abs(p.x), std::abs(p.y));
    if (scale == 0.0) return Scene_Normal({0.0, 0.0, p.z}, shape);

    const double x = p.x / scale;
    const double y = p.y / scale;
    const double ring = exponent_power(std::abs(x), shape.a) + exponent_power(std::abs(y), shape.a);
    const double k = exponent_power(scale, shape.c - 1.0) * exponent_power(ring, shape.b - 1.0);
    const Vector3 gradient{k * signed_power(x, shape.a - 1.0), k * signed_power(y, shape.a - 1.0),
                           signed_power(p.z, shape.c - 1.0)};
    return Scene_Normal(std::isnormal(Length_Squared(gradient)) ? gradient : p, shape);
}

void Compute_Superellipsoid_BBox(Superellipsoid& shape) {
    Set_Local_BBox(shape, {Uniform_Vector(-box_reach), Uniform_Vector(box_reach)});
}

constexpr ShapeMethods<Superellipsoid> superellipsoid_methods{
    .all_intersections = All_Superellipsoid_Intersections,
    .inside = Inside_Superellipsoid,
    .normal = Superellipsoid_Normal,
    .transform = Transform_Shape<Compute_Superellipsoid_BBox>,
};

}  // namespace

constinit const ObjectMethods SuperellipsoidMethods = Make_Methods<superellipsoid_methods>();

Owned<Superellipsoid> Create_Superellipsoid(double east_west, double north_south) {
    // Below this the search loses the faces, and at 0 the powers are no numbers; the shape is its limit, a box, anyway.
    constexpr double least_exponent = 1e-3;
    if (!(std::abs(east_west) >= least_exponent)) east_west = least_exponent;
    if (!(std::abs(north_south) >= least_exponent)) north_south = least_exponent;

    Owned<Superellipsoid> shape = Create_Shape<Superellipsoid>("superellipsoid", SuperellipsoidMethods);
    shape->a = 2.0 / east_west;
    shape->b = east_west / north_south;
    shape->c = 2.0 / north_south;
    Transform_Shape<Compute_Superellipsoid_BBox>(*shape, Transform{});
    return shape;
}

}  // namespace corvel
