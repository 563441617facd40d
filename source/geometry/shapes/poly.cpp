/*
 * Finds where rays meet a polynomial surface by putting the ray's equation into each term, which
 * leaves a polynomial in the distance alone whose roots are the candidate hits. `Create_Poly`
 * stores the terms by falling powers, and `polynomial_along` depends on that order to group them.
 * The inside test and the normal instead evaluate the terms, or their derivatives, at one point.
 */
#include "geometry/shapes/poly.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/shape_support.h"
#include "geometry/shapes/plane.h"

namespace corvel {
namespace {

constexpr double min_distance = 1e-4;
constexpr double inside_limit = 1e-4;
constexpr double vanishing_coefficient = 1e-20;

// One number for each power from 0 upwards.
using PowerTable = std::array<double, max_poly_order + 1>;

// The powers of a point's three coordinates.
struct PointPowers {
    PointPowers(const Vector3& point, int order) {
        x[0] = y[0] = z[0] = 1.0;
        for (int n = 1; n <= order; ++n) {
            x[n] = x[n - 1] * point.x;
            y[n] = y[n - 1] * point.y;
            z[n] = z[n - 1] * point.z;
        }
    }

    PowerTable x;
    PowerTable y;
    PowerTable z;
};

// The powers of one coordinate along a ray: row n holds the coefficients of (origin + t direction)^n.
struct RayPowers {
    // Each row is the one before times (origin + t direction). With origin 3 and direction 2, row
    // 1 is 3, 2 and row 2 is 9, 12, 4. Entries beyond m = n are never set, so row n must not be
    // read past its degree.
    RayPowers(double origin, double direction, int order) {
        rows[0][0] = 1.0;
        for (int n = 1; n <= order; ++n) {
            const PowerTable& lower = rows[n - 1];
            rows[n][0] = lower[0] * origin;
            for (int m = 1; m < n; ++m) rows[n][m] = lower[m] * origin + lower[m - 1] * direction;
            rows[n][n] = lower[n - 1] * direction;
        }
    }

    std::array<PowerTable, max_poly_order + 1> rows;
};

void add_product(PowerTable& sum, const PowerTable& a, int a_degree, const PowerTable& b, int b_degree) {
    for (int m = 0; m <= a_degree; ++m) {
        for (int n = 0; n <= b_degree; ++n) sum[m + n] += a[m] * b[n];
    }
}

// The polynomial along the ray, lowest degree first. Terms that share their powers of x and y stand together, so
// each such factor is multiplied in only once.
PowerTable polynomial_along(const Poly& poly, const LocalRay& ray) {
    // For x^2 + y^2 + z^2 - 1, origin (0, 0, -3) and direction (0, 0, 1), the result is 8, -6, 1:
    // that is t^2 - 6t + 8, with roots 2 and 4.
    const RayPowers x(ray.origin.x, ray.direction.x, poly.order);
    const RayPowers y(ray.origin.y, ray.direction.y, poly.order);
    const RayPowers z(ray.origin.z, ray.direction.z, poly.order);

    PowerTable sum{};
    const auto end = poly.terms.end();
    for (auto term = poly.terms.begin(); term != end;) {
        const int i = term->i;
        PowerTable yz_part{};
        while (term != end && term->i == i) {
            const int j = term->j;
            // The first term of a group has its highest power of z, thanks to the falling order; a
            // higher one later on would be cut off in the product.
            const int z_degree = term->k;
            PowerTable z_part{};
            for (; term != end && term->i == i && term->j == j; ++term) {
                for (int n = 0; n <= term->k; ++n) z_part[n] += term->coefficient * z.rows[term->k][n];
            }
            add_product(yz_part, y.rows[j], j, z_part, z_degree);
        }
        // No term's powers add up to more than the order, so order - i bounds the degree of what
        // multiplies x^i.
        add_product(sum, x.rows[i], i, yz_part, poly.order - i);
    }
    return sum;
}

// Falls back to the linear equation when `a` vanishes, and gives no roots if `b` does too. A
// discriminant of zero adds the same root twice; the caller drops the repeat.
Roots solve_second_order(double a, double b, double c) {
    Roots roots;
    if (std::abs(a) < vanishing_coefficient) {
        if (std::abs(b) >= vanishing_coefficient) roots.add(-c / b);
    } else if (const double discriminant = b * b - 4.0 * a * c; discriminant >= 0.0) {
        roots.add((-b + std::sqrt(discriminant)) / (2.0 * a));
        roots.add((-b - std::sqrt(discriminant)) / (2.0 * a));
    }
    return roots;
}

Roots intersect_poly(const Poly& poly, const LocalRay& ray) {
    PowerTable equation = polynomial_along(poly, ray);
    if (poly.order == 2) return solve_second_order(equation[2], equation[1], equation[0]);

    const std::span<double> coefficients(equation.data(), static_cast<std::size_t>(poly.order) + 1);
    // The equation was built lowest degree first, but the solver is handed the highest first.
    std::ranges::reverse(coefficients);
    return Find_Polynomial_Roots(coefficients, poly.flags.has(ObjectFlag::Sturm), min_distance);
}

bool All_Poly_Intersections(const Poly& poly, const Ray& ray, IntersectionStack& hits) {
    const LocalRay local = To_Shape_Space(ray, *poly.transform);
    const Roots roots = intersect_poly(poly, local);
    Counted(TestRow::Poly, !roots.empty());

    bool found = false;
    for (const double& distance : roots) {
        // The search stops at the latest at this very element, so ending earlier means an equal
        // root came before. The loop must bind by reference for the addresses to compare.
        const bool is_repeated = std::find(roots.begin(), &distance, distance) != &distance;
        if (!(distance > min_distance) || is_repeated) continue;
        const Vector3 point = Transform_Point(local.at(distance), *poly.transform);
        found |= Push_If_Unclipped(hits, Make_Hit(poly, local.depth(distance), point));
    }
    return found;
}

bool Inside_Poly(const Vector3& point, const Poly& poly) {
    const PointPowers powers(To_Shape_Space(point, poly), poly.order);
    double value = 0.0;
    for (const auto& [c, i, j, k] : poly.terms) value += c * powers.x[i] * powers.y[j] * powers.z[k];
    // The limit applies to the polynomial's value, not to a distance, so how thick a layer outside
    // the surface it takes in depends on the coefficients.
    return Unless_Inverted(poly, value < inside_limit);
}

Vector3 Poly_Normal(const Poly& poly, const Intersection& hit) {
    const PointPowers powers(To_Shape_Space(hit.point, poly), poly.order);
    Vector3 gradient;
    for (const auto& [c, i, j, k] : poly.terms) {
        // The guards drop terms whose derivative is zero and keep the index from reaching -1. For
        // 2 x^2 y at (3, 1, 0) the gradient is (12, 18, 0).
        if (i > 0) gradient.x += i * c * powers.x[i - 1] * powers.y[j] * powers.z[k];
        if (j > 0) gradient.y += j * c * powers.x[i] * powers.y[j - 1] * powers.z[k];
        if (k > 0) gradient.z += k * c * powers.x[i] * powers.y[j] * powers.z[k - 1];
    }
    // The gradient can vanish, as at the tip of a cone; the x axis then stands in.
    return Normalised_Or(Transform_Normal(gradient, *poly.transform), {1.0, 0.0, 0.0});
}

constexpr ShapeMethods<Poly> poly_methods{
    .all_intersections = All_Poly_Intersections,
    .inside = Inside_Poly,
    .normal = Poly_Normal,
    .transform = Transform_Shape<Compute_Infinite_BBox>,
};

}  // namespace

constinit const ObjectMethods PolyMethods = Make_Methods<poly_methods>();

Owned<Poly> Create_Poly(int order, std::span<const double> coefficients) {
    Owned<Poly> poly = Create_Shape<Poly>("poly", PolyMethods, ObjectType::SturmAllowed);
    poly->order = order;
    // The ray test and the normal dereference `transform` without a check, so even an unmoved
    // shape is given one.
    Append_Shape_Transform(*poly, Transform{});

    auto coefficient = coefficients.begin();
    for (int i = order; i >= 0; --i) {
        for (int j = order - i; j >= 0; --j) {
            // The coefficient advances for zeros too, since its position alone tells its powers.
            // The span must hold `Poly_Term_Count(order)` values, 10 for order 2.
            for (int k = order - i - j; k >= 0; --k, ++coefficient) {
                if (*coefficient != 0.0) poly->terms.push_back({*coefficient, i, j, k});
            }
        }
    }
    return poly;
}

}  // namespace corvel
