/*
 * Finds where a ray crosses the surface swept by a moving sphere, tests points against that solid
 * and bounds it. Make_Sweep_Segment turns the control spheres into polynomial coefficients in u
 * and then a bounding sphere, which the other functions read. intersect_sweep_segment drops rays
 * that miss the bound, then gathers unsorted crossings from the two end discs and from the
 * envelope between them. The template parameter `size` is the number of coefficients in use, 2 for
 * a linear piece and 4 for a cubic, and sets the degrees of the polynomials to solve.
 */
#include "geometry/shapes/sweep_segment.h"

#include <algorithm>
#include <cmath>

#include "geometry/intersection.h"
#include "math/numeric.h"
#include "math/polynomial.h"

namespace corvel {
namespace {

// A ray that runs nearly across the curve gives no usable depth for its point of contact.
constexpr double least_usable_slope = 0.1;

// Row k holds the weights of four spheres in the coefficient of u^k.
using Basis = std::array<std::array<double, 4>, 4>;
// At u = 1 the columns add up to 0, 0, 1, 0, so a segment runs from the second of its four spheres
// to the third.
constexpr Basis catmull_rom_basis{{{0, 1, 0, 0}, {-0.5, 0, 0.5, 0}, {1, -2.5, 2, -0.5}, {-0.5, 1.5, -1.5, 0.5}}};
// The weights are 1/6, 2/3, 1/6, 0 at u = 0 and 0, 1/6, 2/3, 1/6 at u = 1, so moving on by one
// sphere continues the curve without a gap.
constexpr Basis b_spline_basis{
    {{1.0 / 6, 2.0 / 3, 1.0 / 6, 0}, {-0.5, 0, 0.5, 0}, {0.5, -1, 0.5, 0}, {-1.0 / 6, 0.5, -0.5, 1.0 / 6}}};
// From a cubic's coefficients to its Bezier control values, whose hull holds it.
constexpr Basis to_bezier{{{1, 0, 0, 0}, {1, 1.0 / 3, 0, 0}, {1, 2.0 / 3, 1.0 / 3, 0}, {1, 1, 1, 1}}};

SweepSphere weighted_sum(const std::array<double, 4>& weights, std::span<const SweepSphere> spheres) {
    SweepSphere sum;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum.centre += weights[i] * spheres[i].centre;
        sum.radius += weights[i] * spheres[i].radius;
    }
    return sum;
}

SweepSphere bound_of(const SphereSweepSegment& segment) {
    constexpr double safety = 1.0 + 1e-6;
    SweepSphere bound{segment.at(0.5).centre};
    for (const auto& weights : to_bezier) {
        const SweepSphere control = weighted_sum(weights, segment.coefficients);
        // Distance from a fixed point plus the size of the radius is convex, so within the segment
        // it cannot exceed its largest value at the four control spheres. The factor leaves room
        // for rounding.
        bound.radius =
            std::max(bound.radius, safety * (Distance(control.centre, bound.centre) + std::abs(control.radius)));
    }
    return bound;
}

// Highest power first, as the root solver takes them.
template <std::size_t size>
using Polynomial = std::array<double, size>;

template <std::size_t m, std::size_t n>
Polynomial<m + n - 1> product(const Polynomial<m>& a, const Polynomial<n>& b) {
    Polynomial<m + n - 1> result{};
    for (std::size_t i = 0; i < m; ++i) {
        // With the highest power first, {2, 1} times {1, 3}, or (2u + 1)(u + 3), gives {2, 7, 3}.
        for (std::size_t j = 0; j < n; ++j) result[i + j] += a[i] * b[j];
    }
    return result;
}

template <std::size_t size>
Polynomial<size - 1> derivative(const Polynomial<size>& p) {
    Polynomial<size - 1> result;
    // The factor is the power that place i stands for: {2, 7, 3} becomes {4, 7}.
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = static_cast<double>(size - 1 - i) * p[i];
    return result;
}

// The segment's coefficients with the centre measured from `point`, highest power first.
template <std::size_t size>
std::array<SweepSphere, size> seen_from(const SphereSweepSegment& segment, const Vector3& point) {
    std::array<SweepSphere, size> terms;
    // For size 2 the two higher coefficients are left out, which relies on a linear segment
    // keeping them at zero. Reversing puts the constant term last, the one term that moving the
    // origin changes.
    std::reverse_copy(segment.coefficients.begin(), segment.coefficients.begin() + size, terms.begin());
    terms.back().centre -= point;
    return terms;
}

// |C(u)|^2 - R(u)^2, negative where the sphere holds the origin.
template <std::size_t size>
Polynomial<2 * size - 1> power_of_origin(const std::array<SweepSphere, size>& terms) {
    Polynomial<2 * size - 1> result{};
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = 0; j < size; ++j) {
            // Mixed pairs come up twice, as (i, j) and (j, i), which supplies the factor 2 of a
            // squared sum. Four terms give degree six, two a quadratic.
            result[i + j] += Dot(terms[i].centre, terms[j].centre) - terms[i].radius * terms[j].radius;
        }
    }
    return result;
}

// The solver's tolerances are absolute, so it is given a polynomial that does not depend on the size of the sweep.
template <std::size_t size>
Roots roots_within_segment(Polynomial<size> p) {
    Roots roots;
    const double largest = std::abs(std::ranges::max(p, {}, [](double c) { return std::abs(c); }));
    // A polynomial of zeros has no separate roots to report, and scaling it would divide by zero.
    if (largest == 0.0) return roots;
    for (double& coefficient : p) coefficient /= largest;
    for (const double u : Find_Polynomial_Roots(p, true, epsilon)) {
        if (u >= 0.0 && u <= 1.0) roots.add(u);
    }
    return roots;
}

void add_crossing(Array<SweepCrossing>& crossings, double depth, const Vector3& normal) {
    // Negative depths pass, while a depth that is not a number fails the comparison and is
    // dropped.
    if (std::abs(depth) < max_distance) crossings.push_back({depth, normal});
}

// The disc in which the end sphere touches the envelope. `outward` is -1 at the start and 1 at the end.
void intersect_cap(const SphereSweepSegment& segment, double u, double outward, const Vector3& origin,
                   const Vector3& direction, Array<SweepCrossing>& crossings) {
    const SweepSphere sphere = segment.at(u);
    const SweepSphere change = segment.derivative_at(u);
    const double slope = Dot(direction, change.centre);
    // The disc's plane is square to the centre's motion. A ray along that plane has no single
    // crossing, and a centre at rest has no plane; leaving here also keeps a zero vector from
    // being normalised below.
    if (std::abs(slope) <= epsilon) return;
    const double depth = -(change.radius * sphere.radius + Dot(origin - sphere.centre, change.centre)) / slope;
    // The plane lies off the centre by radius times radius change over speed. If the radius
    // changes faster than the centre moves, the plane misses the sphere and there is no disc.
    if (Length_Squared(origin + depth * direction - sphere.centre) < Square(sphere.radius)) {
        add_crossing(crossings, depth, outward * Normalised(change.centre));
    }
}

// The ray passes the sphere at u at the depth -L(u) / 2, and meets it sqrt(-Q(u)) before and after that. It touches the
// envelope where such a depth is stationary in u, which with M = L' means Q'^2 + Q M^2 = 0.
template <std::size_t size>
void intersect_envelope(const SphereSweepSegment& segment, const Vector3& origin, const Vector3& direction,
                        Array<SweepCrossing>& crossings) {
    std::array terms = seen_from<size>(segment, origin);
    Polynomial<size> l;
    for (std::size_t i = 0; i < size; ++i) {
        const double along = Dot(terms[i].centre, direction);
        l[i] = -2.0 * along;
        // What remains is the part of the centre's offset square to the ray, so Q becomes the
        // squared distance from ray to centre less the squared radius.
        terms[i].centre -= along * direction;
    }
    const auto q = power_of_origin(terms);
    const auto q_slope = derivative(q);
    const auto m = derivative(l);
    const auto runs_across = [&m](double u) { return std::abs(Evaluate_Polynomial(m, u)) <= least_usable_slope; };

    // The least value of Q on the segment lies at an end or where Q' is zero. Testing those places
    // tells whether the ray enters any sphere at all.
    bool meets_a_sphere = q.back() < 0.0 || Evaluate_Polynomial(q, 1.0) < 0.0;
    for (const double u : roots_within_segment(q_slope)) {
        meets_a_sphere |= Evaluate_Polynomial(q, u) < 0.0;
        // A ray squarely across the curve has a double root here, which rounding can hide from the solver.
        if (runs_across(u)) intersect_sweep_sphere(segment.at(u), origin, direction, crossings);
    }
    if (!meets_a_sphere) return;

    // Both products have the same length, 11 coefficients for a cubic and 3 for a linear piece, so
    // they add term by term.
    auto contact = product(q_slope, q_slope);
    const auto second_term = product(q, product(m, m));
    for (std::size_t i = 0; i < contact.size(); ++i) contact[i] += second_term[i];
    for (const double u : roots_within_segment(contact)) {
        const SweepSphere sphere = segment.at(u);
        // With M this small the sign of `side` below cannot be relied on, so both ends of the
        // chord through this sphere are taken instead.
        if (runs_across(u)) {
            intersect_sweep_sphere(sphere, origin, direction, crossings);
            continue;
        }
        const double half_chord = std::sqrt(std::max(0.0, -Evaluate_Polynomial(q, u)));
        // Squaring the condition lost the sign of the root. The derivative of -L / 2 + s sqrt(-Q)
        // vanishes when s has the sign of -Q' M, which picks the nearer or the farther end of the
        // chord.
        const double side = -Evaluate_Polynomial(q_slope, u) * Evaluate_Polynomial(m, u);
        const double depth = std::copysign(half_chord, side) - Evaluate_Polynomial(l, u) / 2.0;
        add_crossing(crossings, depth, Normalised_Or(origin + depth * direction - sphere.centre, -direction));
    }
}

template <std::size_t size>
bool some_sphere_holds(const SphereSweepSegment& segment, const Vector3& point) {
    const auto power = power_of_origin(seen_from<size>(segment, point));
    // If the power is not negative at u = 0 and has no root up to u = 1, it stays positive, so no
    // sphere holds the point.
    return power.back() < 0.0 || !roots_within_segment(power).empty();
}

}  // namespace

SweepSphere SphereSweepSegment::at(double u) const {
    return weighted_sum({1.0, u, u * u, u * u * u}, coefficients);
}

SweepSphere SphereSweepSegment::derivative_at(double u) const {
    return weighted_sum({0.0, 1.0, 2.0 * u, 3.0 * u * u}, coefficients);
}

SphereSweepSegment Make_Sweep_Segment(SweepInterpolation interpolation, std::span<const SweepSphere> spheres) {
    SphereSweepSegment segment;
    segment.linear = interpolation == SweepInterpolation::Linear;
    if (segment.linear) {
        // The caller must supply two spheres here and four for the curves, as nothing checks the
        // count. Coefficients 2 and 3 keep their initial values and must be zero, because at() and
        // bound_of read all four.
        segment.coefficients[0] = spheres[0];
        segment.coefficients[1] = {spheres[1].centre - spheres[0].centre, spheres[1].radius - spheres[0].radius};
    } else {
        const Basis& basis = interpolation == SweepInterpolation::CatmullRom ? catmull_rom_basis : b_spline_basis;
        for (std::size_t k = 0; k < basis.size(); ++k) segment.coefficients[k] = weighted_sum(basis[k], spheres);
    }
    // This must come last, since bound_of evaluates the finished coefficients.
    segment.bound = bound_of(segment);
    return segment;
}

void intersect_sweep_sphere(const SweepSphere& sphere, const Vector3& origin, const Vector3& direction,
                            Array<SweepCrossing>& crossings) {
    const Vector3 to_centre = sphere.centre - origin;
    const double closest = Dot(to_centre, direction);
    const double inside_by = Square(sphere.radius) - Length_Squared(to_centre);
    const double half_chord2 = inside_by + Square(closest);
    // Drops misses, grazing rays, and spheres behind an origin that lies outside them. With radius
    // 1 and the centre 3 ahead, inside_by is -8 and half_chord2 is 1, giving depths 2 and 4. From
    // inside a sphere the first depth is negative and is kept.
    if (!(half_chord2 > epsilon) || (inside_by <= 0.0 && closest < epsilon)) return;

    const double half_chord = std::sqrt(half_chord2);
    for (const double depth : {closest - half_chord, closest + half_chord}) {
        add_crossing(crossings, depth, (depth * direction - to_centre) / sphere.radius);
    }
}

void intersect_sweep_segment(const SphereSweepSegment& segment, const Vector3& origin, const Vector3& direction,
                             Array<SweepCrossing>& crossings) {
    // For a unit direction the cross product's length is the distance from the centre to the whole
    // line, so a segment behind the origin is not rejected.
    if (Length_Squared(Cross(segment.bound.centre - origin, direction)) > Square(segment.bound.radius)) return;
    intersect_cap(segment, 0.0, -1.0, origin, direction, crossings);
    intersect_cap(segment, 1.0, 1.0, origin, direction, crossings);
    (segment.linear ? intersect_envelope<2> : intersect_envelope<4>)(segment, origin, direction, crossings);
}

bool Inside_Sweep_Segment(const SphereSweepSegment& segment, const Vector3& point) {
    if (Length_Squared(point - segment.bound.centre) > Square(segment.bound.radius)) return false;
    return (segment.linear ? some_sphere_holds<2> : some_sphere_holds<4>)(segment, point);
}

Extent Sweep_Segment_Extent(const SphereSweepSegment& segment) {
    Extent extent = empty_extent;
    const auto enclose_sphere_at = [&](double u) {
        // Clamping turns a root outside the segment into an end, which is already enclosed.
        const SweepSphere sphere = segment.at(std::clamp(u, 0.0, 1.0));
        const Vector3 reach = Uniform_Vector(std::abs(sphere.radius));
        extent = Enclosing(extent, Extent{sphere.centre - reach, sphere.centre + reach});
    };
    enclose_sphere_at(0.0);
    enclose_sphere_at(1.0);
    for (const Axis axis : all_axes) {
        for (const double side : {-1.0, 1.0}) {
            // A face of the box touches the sweep where centre plus or minus radius is extreme
            // along the axis, so its derivative 3 c3 u^2 + 2 c2 u + c1 is solved for both signs.
            const auto term = [&](int k) {
                return segment.coefficients[k].centre[axis] + side * segment.coefficients[k].radius;
            };
            for (const double u : Find_Polynomial_Roots(std::array{3.0 * term(3), 2.0 * term(2), term(1)}))
                enclose_sphere_at(u);
        }
    }
    return extent;
}

}  // namespace corvel
