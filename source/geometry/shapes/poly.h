// Polynomial surfaces p(x, y, z) = 0 of order 2 to 15, whose inside is where p is negative. They have no box unless
// they are clipped.
#pragma once

#include <cstddef>
#include <span>

#include "geometry/object.h"
#include "math/polynomial.h"

namespace corvel {

constexpr int min_poly_order = 2;
constexpr int max_poly_order = max_polynomial_degree;

// coefficient x^i y^j z^k
struct PolyTerm {
    double coefficient = 0.0;
    int i = 0;
    int j = 0;
    int k = 0;
};

struct Poly : SceneObject {
    int order = min_poly_order;
    Array<PolyTerm> terms;  // only those that are not zero, in the scene's order
};

extern const ObjectMethods PolyMethods;

constexpr std::size_t Poly_Term_Count(int order) {
    return static_cast<std::size_t>((order + 1) * (order + 2) * (order + 3) / 6);
}

// There is one coefficient for each term, by falling powers of x, then of y, then of z. Order 2 reads
// x^2, xy, xz, x, y^2, yz, y, z^2, z, 1.
Owned<Poly> Create_Poly(int order, std::span<const double> coefficients);

}  // namespace corvel
