/*
 * Finds turning points as the roots of the derivative, whose own turning points bracket them, so
 * the function calls itself with one degree less until the slope is constant.
 */
#include "math/bracketed_roots.h"

#include <array>

namespace corvel {

Roots Turning_Points_In_Unit_Interval(std::span<const double> coefficients) {
    const std::size_t degree = coefficients.size() - 1;
    if (degree < 2) return {};

    std::array<double, max_polynomial_degree> storage;
    const std::span<double> derivative(storage.data(), degree);
    // Highest power first: {1, -3, 2} becomes {2, -3}, with its root at 1.5.
    for (std::size_t i = 0; i < degree; ++i) derivative[i] = coefficients[i] * static_cast<double>(degree - i);

    const auto evaluate = [derivative](double x) {
        ValueAndSlope result{0.0, 0.0};
        // Horner's rule; the slope is formed from the value before this step.
        for (const double c : derivative) result = {result.value * x + c, result.slope * x + result.value};
        return result;
    };
    return Roots_In_Unit_Interval(evaluate, Turning_Points_In_Unit_Interval(derivative));
}

}  // namespace corvel
