#include "math/polynomial.h"

#include <algorithm>
#include <cmath>

#include "base/statistics.h"

namespace corvel {
namespace {

constexpr double negligible = 1e-10;

// Coefficients further apart than this cancel too badly for the closed form of the quartic.
constexpr double max_coefficient_ratio = 1e12;

constexpr double third = 1.0 / 3.0;
constexpr double ninth = 1.0 / 9.0;
constexpr double twenty_seventh = 1.0 / 27.0;
constexpr double third_of_a_turn = 2.0943951023931957;
constexpr double two_thirds_of_a_turn = 4.188790204786391;

bool has_root_near_zero(std::span<const double> c, double near_zero) {
    const double linear = c[c.size() - 2];
    return near_zero > 0.0 && linear != 0.0 && std::abs(c.back() / linear) < near_zero;
}

bool is_badly_scaled(std::span<const double> c) {
    double largest = 0.0;
    for (const double coefficient : c) largest = std::max(largest, std::abs(coefficient));
    return std::ranges::any_of(c, [largest](double coefficient) {
        return coefficient != 0.0 && std::abs(largest / coefficient) > max_coefficient_ratio;
    });
}

// The cubic x^3 + a1 x^2 + a2 x + a3 written as y^3 - 3 q y + 2 r, with x = y - shift.
struct DepressedCubic {
    DepressedCubic(double a1, double a2, double a3)
        : q((a1 * a1 - 3.0 * a2) * ninth),
          r((a1 * (a1 * a1 - 4.5 * a2) + 13.5 * a3) * twenty_seventh),
          shift(a1 * third) {}

    bool has_three_roots() const { return q * q * q - r * r >= 0.0; }

    // The angle of the trigonometric solution; any will do for a triple root.
    double angle() const {
        const double scale = std::sqrt(q * q * q);
        return scale > 0.0 ? std::acos(std::clamp(r / scale, -1.0, 1.0)) * third : 0.0;
    }

    double root_at(double angle) const { return -2.0 * std::sqrt(std::max(q, 0.0)) * std::cos(angle) - shift; }

    // Cardano's formula.
    double only_root() const {
        const double a = std::pow(std::sqrt(r * r - q * q * q) + std::abs(r), third);
        const double y = a + q / a;
        return (r < 0.0 ? y : -y) - shift;
    }

    double lowest_root() const { return has_three_roots() ? root_at(angle()) : only_root(); }

    // The root furthest from the other two.
    double outlying_root() const {
        return has_three_roots() ? root_at(angle() + (r < 0.0 ? third_of_a_turn : 0.0)) : only_root();
    }

    double q;
    double r;
    double shift;
};

// Whether x^3 + a1 x^2 + a2 x + a3 has a root near -a1 that is at least a hundred times the size of the others.
bool has_dominant_root(double a1, double a2, double a3) {
    const double size = 0.01 * std::abs(a1);
    return std::abs(a2) < size * size && std::abs(a3) < size * size * size;
}

// Adds the roots of y^2 + b y + c, moved by `shift`.
void add_factor_roots(Roots& roots, double b, double c, double shift) {
    const double discriminant = b * b - 4.0 * c;
    if (discriminant == 0.0) {
        roots.add(shift - 0.5 * b);
    } else if (discriminant > 0.0) {
        const double s = std::copysign(std::sqrt(discriminant), b);
        roots.add(shift - 0.5 * (b + s));
        roots.add(shift - 0.5 * (b - s));
    }
}

// Ferrari's method: a root z of the resolvent cubic splits y^4 + p y^2 + q y + r into two quadratic factors.
Roots solve_quartic(std::span<const double> c) {
    const double a1 = c[1] / c[0];
    const double a2 = c[2] / c[0];
    const double a3 = c[3] / c[0];
    const double a4 = c[4] / c[0];
    const double a1_squared = a1 * a1;
    const double p = a2 - 0.375 * a1_squared;
    const double q = a3 + 0.125 * a1_squared * a1 - 0.5 * a1 * a2;
    const double r = a4 + a1_squared * (0.0625 * a2 - 0.01171875 * a1_squared) - 0.25 * a1 * a3;
    const double z = DepressedCubic(-0.5 * p, -r, 0.5 * r * p - 0.125 * q * q).lowest_root();

    Roots roots;
    double d1 = 2.0 * z - p;
    double d2 = 0.0;
    if (d1 <= -negligible) return roots;
    if (d1 < negligible) {
        if (z * z < r) return roots;
        d1 = std::max(d1, 0.0);
        d2 = std::sqrt(z * z - r);
    } else {
        d1 = std::sqrt(d1);
        d2 = 0.5 * q / d1;
    }
    add_factor_roots(roots, d1, z - d2, -0.25 * a1);
    add_factor_roots(roots, -d1, z + d2, -0.25 * a1);
    return roots;
}

Roots solve_linear(double a, double b) {
    Roots roots;
    if (a != 0.0) roots.add(-b / a);
    return roots;
}

}  // namespace

Roots Find_Polynomial_Roots(std::span<const double> coefficients, bool sturm, double near_zero) {
    Count(Counter::RootsTested);

    std::span<const double> c = coefficients;
    while (c.size() > 1 && std::abs(c[0]) < negligible) c = c.subspan(1);

    if (c.size() > 3 && has_root_near_zero(c, near_zero)) {
        Count(Counter::RootsEliminated);
        // What is left of a quintic was never meant for the closed form.
        sturm = sturm || c.size() > 5;
        c = c.first(c.size() - 1);
    }

    switch (c.size() - 1) {
        case 0: return {};
        case 1: return solve_linear(c[0], c[1]);
        case 2: return Solve_Quadratic(c[0], c[1], c[2]);
        case 3: return sturm ? Sturm_Roots(c) : Solve_Cubic(c[0], c[1], c[2], c[3]);
        case 4: return sturm || is_badly_scaled(c) ? Sturm_Roots(c) : solve_quartic(c);
        default: return Sturm_Roots(c);
    }
}

Roots Solve_Quadratic(double a, double b, double c) {
    if (a == 0.0) return solve_linear(b, c);

    Roots roots;
    const double discriminant = b * b - 4.0 * a * c;
    if (std::abs(discriminant) < negligible) {
        roots.add(-0.5 * b / a);
    } else if (discriminant > 0.0) {
        const double s = std::sqrt(discriminant);
        roots.add((s - b) / (2.0 * a));
        roots.add((-b - s) / (2.0 * a));
    }
    return roots;
}

Roots Solve_Cubic(double a, double b, double c, double d) {
    if (a == 0.0) return Solve_Quadratic(b, c, d);

    Roots roots;
    const double a1 = b / a;
    const double a2 = c / a;
    const double a3 = d / a;
    const DepressedCubic cubic(a1, a2, a3);
    if (has_dominant_root(a1, a2, a3)) {
        // Nearly a quadratic: the formulas would drown the small roots in the rounding of the large one.
        const double large = cubic.outlying_root();
        const double product = -a3 / large;
        roots.add(large);
        add_factor_roots(roots, (product - a2) / large, product, 0.0);
    } else if (cubic.has_three_roots()) {
        const double angle = cubic.angle();
        for (const double turn : {0.0, third_of_a_turn, two_thirds_of_a_turn}) roots.add(cubic.root_at(angle + turn));
    } else {
        roots.add(cubic.only_root());
    }
    return roots;
}

}  // namespace corvel
