// Real roots of polynomials up to degree 15, for every shape whose ray equation is one. Nothing here allocates,
// and bad input simply yields fewer roots. Coefficients are always given highest degree first.
#pragma once

#include <array>
#include <cstddef>
#include <ranges>
#include <span>

namespace corvel {

constexpr int max_polynomial_degree = 15;

// The roots of one polynomial, in no particular order.
class Roots {
public:
    // Written out so that `Roots{}` does not spend time on zeroing the storage.
    Roots() {}

    void add(double root) { values_[count_++] = root; }

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    double operator[](std::size_t index) const { return values_[index]; }
    const double* begin() const { return values_.data(); }
    const double* end() const { return values_.data() + count_; }

    // A view, last root first: the Roots must be a named variable that outlives the loop.
    auto reversed() const& { return std::views::reverse(std::span<const double>(begin(), count_)); }
    auto reversed() && = delete;

private:
    std::size_t count_ = 0;
    std::array<double, max_polynomial_degree> values_;
};

// Horner's rule.
inline double Evaluate_Polynomial(std::span<const double> coefficients, double x) {
    double value = coefficients[0];
    for (std::size_t i = 1; i < coefficients.size(); ++i) value = value * x + coefficients[i];
    return value;
}

// Leading coefficients below 1e-10 are dropped first. Degrees up to 4 are then solved in closed form, which also
// yields negative roots. Higher degrees, badly scaled quartics and, with `sturm`, all cubics and quartics go to
// Sturm_Roots. With a positive `near_zero`, a root that close to zero (the surface a ray starts on) is divided out of
// a polynomial of degree 3 or more.
Roots Find_Polynomial_Roots(std::span<const double> coefficients, bool sturm = false, double near_zero = 0.0);

// a t^2 + b t + c. A discriminant within 1e-10 of zero gives one root.
Roots Solve_Quadratic(double a, double b, double c);

// a t^3 + b t^2 + c t + d. A multiple root may be repeated.
Roots Solve_Cubic(double a, double b, double c, double d);

// The distinct roots between 0 and 1e7, ascending. The degree is at least 2 and the leading coefficient not zero.
Roots Sturm_Roots(std::span<const double> coefficients);

}  // namespace corvel
