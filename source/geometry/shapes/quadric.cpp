#include "geometry/shapes/quadric.h"

#include <cmath>

#include "geometry/shape_support.h"
#include "geometry/shapes/quadric_bounds.h"

namespace corvel {
namespace {

constexpr double min_depth = 1e-3;

double value_at(const Quadric& quadric, const Vector3& p) {
    const auto [a, b, c] = quadric.square_terms;
    const auto [d, e, f] = quadric.mixed_terms;
    const auto [g, h, i] = quadric.linear_terms;
    return p.x * (a * p.x + d * p.y + g) + p.y * (b * p.y + f * p.z + h) + p.z * (c * p.z + e * p.x + i) +
           quadric.constant;
}

Vector3 gradient_at(const Quadric& quadric, const Vector3& p) {
    const auto [d, e, f] = quadric.mixed_terms;
    return 2.0 * quadric.square_terms * p + Vector3{d * p.y + e * p.z, d * p.x + f * p.z, e * p.x + f * p.y} +
           quadric.linear_terms;
}

// Along the ray the value is a t^2 + 2 b t + c.
bool All_Quadric_Intersections(const Quadric& quadric, const Ray& ray, IntersectionStack& hits) {
    const Vector3& d = ray.direction;
    const double a = Dot(quadric.square_terms, d * d) + Dot(quadric.mixed_terms, {d.x * d.y, d.x * d.z, d.y * d.z});
    const double b = 0.5 * Dot(gradient_at(quadric, ray.origin), d);
    const double c = value_at(quadric, ray.origin);
    const double discriminant = b * b - a * c;
    if (!Counted(TestRow::Quadric, discriminant > 0.0)) return false;

    const auto offer = [&](double depth) {
        return depth > min_depth && depth < max_distance && Push_If_Unclipped(hits, quadric, ray, depth);
    };
    // This form keeps the near root accurate when `a` all but vanishes, as it does along the axis of a paraboloid.
    const double q = -(b + std::copysign(std::sqrt(discriminant), b));
    const bool found = a != 0.0 && offer(q / a);
    return offer(c / q) || found;
}

bool Inside_Quadric(const Vector3& point, const Quadric& quadric) {
    return value_at(quadric, point) <= 0.0;
}

Vector3 Quadric_Normal(const Quadric& quadric, const Intersection& hit) {
    return Normalised_Or(gradient_at(quadric, hit.point), {1.0, 0.0, 0.0});
}

// The value at the row vector p is p Q p^T, and a moved point p stands for p times the inverse transform.
void Transform_Quadric(Quadric& quadric, const Transform& transform) {
    const auto [a, b, c] = quadric.square_terms;
    const auto [d, e, f] = quadric.mixed_terms;
    const auto [g, h, i] = quadric.linear_terms;
    const Matrix4 form{{{a, d, e, g}, {0.0, b, f, h}, {0.0, 0.0, c, i}, {0.0, 0.0, 0.0, quadric.constant}}};
    const Matrix4 q = Matrix_Multiply(Matrix_Multiply(transform.inverse, form), Matrix_Transpose(transform.inverse));

    quadric.square_terms = {q[0][0], q[1][1], q[2][2]};
    quadric.mixed_terms = {q[0][1] + q[1][0], q[0][2] + q[2][0], q[1][2] + q[2][1]};
    quadric.linear_terms = {q[0][3] + q[3][0], q[1][3] + q[3][1], q[2][3] + q[3][2]};
    quadric.constant = q[3][3];
    Recompute_BBox(quadric.bbox, transform);
}

// The coefficients do the inverting; the flag tells a CSG that the box no longer holds the inside.
void Invert_Quadric(Quadric& quadric) {
    quadric.square_terms = -quadric.square_terms;
    quadric.mixed_terms = -quadric.mixed_terms;
    quadric.linear_terms = -quadric.linear_terms;
    quadric.constant = -quadric.constant;
    quadric.flags.toggle(ObjectFlag::Inverse);
}

constexpr ShapeMethods<Quadric> quadric_methods{
    .all_intersections = All_Quadric_Intersections,
    .inside = Inside_Quadric,
    .normal = Quadric_Normal,
    .transform = Transform_Quadric,
    .invert = Invert_Quadric,
};

}  // namespace

constinit const ObjectMethods QuadricMethods = Make_Methods<quadric_methods>();

Owned<Quadric> Create_Quadric(const Vector3& square_terms, const Vector3& mixed_terms, const Vector3& linear_terms,
                              double constant) {
    Owned<Quadric> quadric = Create_Shape<Quadric>("quadric", QuadricMethods);
    quadric->square_terms = square_terms;
    quadric->mixed_terms = mixed_terms;
    quadric->linear_terms = linear_terms;
    quadric->constant = constant;
    Compute_Quadric_BBox(*quadric, unlimited_extent);
    return quadric;
}

}  // namespace corvel
