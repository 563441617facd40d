#include "math/special_functions.h"

#include <cmath>
#include <limits>

#include "base/messages.h"
#include "math/numeric.h"

namespace corvel {
namespace {

constexpr double precision = std::numeric_limits<double>::epsilon();
// ln 2^-127: anything smaller counts as 0.
constexpr double smallest_exponent = -88.02969193111305;
constexpr double far_tail = 0x1p127;
// The series and the fraction need a few times sqrt(a) terms; this is ample for any sample count.
constexpr int most_terms = 1'000'000;

// The x at which the standard normal distribution function is y.
double inverse_normal(double y) {
    if (y <= 0.0) return -far_tail;
    if (y >= 1.0) return far_tail;
    if (y > 0.5) return -inverse_normal(1.0 - y);

    // The logarithm of the distribution function is concave, so Newton's method climbs to the root from this side.
    constexpr int steps = 10;
    double x = -std::sqrt(-2.0 * std::log(2.0 * y));
    for (int i = 0; i < steps; ++i) {
        const double probability = 0.5 * std::erfc(-x / std::numbers::sqrt2);
        const double density = std::exp(-0.5 * x * x) / std::sqrt(two_pi);
        if (probability == 0.0) break;
        x -= std::log(probability / y) * probability / density;
    }
    return x;
}

// The sum over n of x^n / (a (a + 1) ... (a + n)).
double gamma_series(double a, double x) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < most_terms && term > sum * precision; ++n) {
        term *= x / (a + n);
        sum += term;
    }
    return sum;
}

// Legendre's continued fraction 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - ...)), by Lentz's method.
double gamma_fraction(double a, double x) {
    double denominator = x + 1.0 - a;
    double upper = std::numeric_limits<double>::max();
    double lower = 1.0 / denominator;
    double value = lower;
    for (int n = 1; n < most_terms; ++n) {
        const double numerator = -n * (n - a);
        denominator += 2.0;
        lower = 1.0 / (denominator + numerator * lower);
        upper = denominator + numerator / upper;
        value *= upper * lower;
        if (std::abs(upper * lower - 1.0) <= precision) break;
    }
    return value;
}

// Q(a, x), for positive a and x.
double incomplete_gamma_complement(double a, double x) {
    const double exponent = a * std::log(x) - x - std::lgamma(a);
    const double factor = exponent < smallest_exponent ? 0.0 : std::exp(exponent);
    return x >= 1.0 && x >= a ? factor * gamma_fraction(a, x) : 1.0 - factor * gamma_series(a, x);
}

}  // namespace

double chdtri(double degrees_of_freedom, double y) {
    if (!(y >= 0.0 && y <= 1.0 && degrees_of_freedom >= 1.0)) {
        Report_Error("Illegal values fd=%f and y=%f in chdtri().", degrees_of_freedom, y);
    }
    constexpr int fewest_steps = 4;
    constexpr int most_steps = 10;
    constexpr double settled = 0x1p-55;

    // Wilson and Hilferty's estimate, then Newton's method on Q(a, x) = y. An estimate that is not positive gives 0
    // rather than the small true value; the sample counts of existing scenes depend on that.
    const double a = 0.5 * degrees_of_freedom;
    const double d = 1.0 / (9.0 * a);
    const double cube_root = 1.0 - d - inverse_normal(y) * std::sqrt(d);
    double x = a * cube_root * cube_root * cube_root;
    for (int steps = 1; steps <= most_steps && x > 0.0; ++steps) {
        const double log_slope = (a - 1.0) * std::log(x) - x - std::lgamma(a);
        if (log_slope < smallest_exponent) break;
        const double step = (incomplete_gamma_complement(a, x) - y) / -std::exp(log_slope);
        x -= step;
        if (steps >= fewest_steps && std::abs(step / x) < settled) break;
    }
    return x > 0.0 ? 2.0 * x : 0.0;
}

double vm_asinh(double x) {
    return std::copysign(std::log(std::abs(x) + std::sqrt(x * x + 1.0)), x);
}

double vm_acosh(double x) {
    return x >= 1.0 ? std::log(x + std::sqrt(x * x - 1.0)) : 0.0;
}

double vm_atanh(double x) {
    return std::abs(x) < 1.0 ? 0.5 * std::log((1.0 + x) / (1.0 - x)) : 0.0;
}

}  // namespace corvel
