/*
 * Works out the geometry of a bicubic patch from its control net: an enclosing sphere, the halves
 * along u or v, a flatness test and a surface normal. Halving treats rows or columns of the net as
 * four-point curves, while the normal weights all sixteen points by Bernstein polynomials and
 * their derivatives. The functions keep no state and leave the given net unchanged.
 */
#include "geometry/shapes/bezier_net.h"

#include <algorithm>
#include <cmath>

#include "math/numeric.h"

namespace corvel {
namespace {

using Curve = std::array<Vector3, 4>;
using Weights = std::array<double, 4>;

Vector3 midpoint(const Vector3& a, const Vector3& b) {
    return 0.5 * (a + b);
}

// De Casteljau's construction at one half.
std::array<Curve, 2> split_curve(const Curve& curve) {
    // For coordinates 0, 2, 4, 8 the halves are 0, 1, 2, 3.25 and 3.25, 4.5, 6, 8. Both contain
    // the same middle point, so they meet without a gap.
    const Vector3 first = midpoint(curve[0], curve[1]);
    const Vector3 second = midpoint(curve[1], curve[2]);
    const Vector3 third = midpoint(curve[2], curve[3]);
    const Vector3 before = midpoint(first, second);
    const Vector3 after = midpoint(second, third);
    const Vector3 middle = midpoint(before, after);
    return {{{curve[0], first, before, middle}, {middle, after, third, curve[3]}}};
}

// The weights sum to 1; at one half they are 0.125, 0.375, 0.375, 0.125.
Weights bernstein(double t) {
    const double s = 1.0 - t;
    return {s * s * s, 3.0 * t * s * s, 3.0 * t * t * s, t * t * t};
}

// These sum to 0; at one half they are -0.75, -0.75, 0.75, 0.75.
Weights bernstein_derivative(double t) {
    const double s = 1.0 - t;
    return {-3.0 * s * s, 3.0 * s * (s - 2.0 * t), 3.0 * t * (2.0 * s - t), 3.0 * t * t};
}

Vector3 weighted_sum(const BezierNet& net, const Weights& along_u, const Weights& along_v) {
    Vector3 sum;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) sum += along_u[i] * along_v[j] * net[i][j];
    }
    return sum;
}

}  // namespace

BoundingSphere bezier_control_sphere(const BezierNet& net) {
    // A quarter in each direction gives every point a weight of 1/16. For parameters from 0 to 1
    // the surface lies in the convex hull of its control points, so a sphere around them holds it
    // too.
    constexpr Weights even{0.25, 0.25, 0.25, 0.25};
    BoundingSphere sphere{weighted_sum(net, even, even)};
    for (const Curve& row : net) {
        for (const Vector3& point : row)
            sphere.radius2 = std::max(sphere.radius2, Length_Squared(point - sphere.centre));
    }
    return sphere;
}

std::array<BezierNet, 2> split_patch_u(const BezierNet& net) {
    std::array<BezierNet, 2> halves;
    for (int j = 0; j < 4; ++j) {
        // A curve along u runs across the rows, so its points are gathered at a fixed j; along v
        // each row is already a curve.
        const auto [low, high] = split_curve({net[0][j], net[1][j], net[2][j], net[3][j]});
        for (int i = 0; i < 4; ++i) {
            halves[0][i][j] = low[i];
            halves[1][i][j] = high[i];
        }
    }
    return halves;
}

std::array<BezierNet, 2> split_patch_v(const BezierNet& net) {
    std::array<BezierNet, 2> halves;
    for (int i = 0; i < 4; ++i) {
        const auto [low, high] = split_curve(net[i]);
        halves[0][i] = low;
        halves[1][i] = high;
    }
    return halves;
}

bool patch_is_flat(const BezierNet& net, double flatness) {
    const Vector3& a = net[0][0];
    // When the first edge has shrunk to a point, the opposite corner takes the place of the
    // coinciding one.
    const Vector3& b = Distance(a, net[0][3]) < epsilon ? net[3][3] : net[0][3];
    const Vector3& c = net[3][0];
    const Vector3 normal = Cross(a - b, c - b);
    const double length = Length(normal);
    if (Distance(a, b) < epsilon || Distance(b, c) < epsilon || length < epsilon) return false;

    // The normal is not of unit length, so the limit is scaled instead: with length 2 and flatness
    // 0.01 the dot product must stay below 0.02.
    const auto near_plane = [&](const Vector3& point) { return std::abs(Dot(normal, point - a)) < flatness * length; };
    return std::ranges::all_of(net, [&](const Curve& row) { return std::ranges::all_of(row, near_plane); });
}

// The result is zero where a derivative vanishes, as dP/dv does along an edge whose four control
// points coincide.
Vector3 patch_surface_normal(const BezierNet& net, const UVVector& at) {
    return Cross(weighted_sum(net, bernstein_derivative(at.u), bernstein(at.v)),
                 weighted_sum(net, bernstein(at.u), bernstein_derivative(at.v)));
}

}  // namespace corvel
