// Root finding by Sturm's theorem: the number of sign changes along the sequence p, p', -rem(p, p'), ... falls by
// one at each distinct root of p, so bisection can isolate every root before it is refined.
#include <algorithm>
#include <cmath>
#include <optional>

#include "math/polynomial.h"

namespace corvel {
namespace {

constexpr double negligible = 1e-10;
constexpr double tolerance = 1e-12;
constexpr double largest_root = 1e7;
constexpr int max_rounds = 50;

// Unlike the solver's input, these coefficients ascend: coefficients[i] multiplies x^i.
struct SturmPolynomial {
    double leading() const { return coefficients[order]; }

    double at(double x) const {
        double value = leading();
        for (int i = order - 1; i >= 0; --i) value = value * x + coefficients[i];
        return value;
    }

    int order = 0;
    std::array<double, max_polynomial_degree + 1> coefficients{};
};

// The divisor's leading coefficient is +1 or -1, and so its own reciprocal.
SturmPolynomial Polynomial_Remainder(const SturmPolynomial& dividend, const SturmPolynomial& divisor) {
    SturmPolynomial rest = dividend;
    for (int k = dividend.order - divisor.order; k >= 0; --k) {
        const double quotient = rest.coefficients[divisor.order + k] * divisor.leading();
        for (int j = 0; j < divisor.order; ++j) rest.coefficients[j + k] -= quotient * divisor.coefficients[j];
    }
    rest.order = divisor.order - 1;
    while (rest.order > 0 && std::abs(rest.leading()) < negligible) --rest.order;
    if (std::abs(rest.leading()) < negligible) rest.coefficients[0] = 0.0;
    return rest;
}

class SturmSequence {
public:
    explicit SturmSequence(std::span<const double> c) {
        const int order = static_cast<int>(c.size()) - 1;
        members_[0].order = order;
        members_[1].order = order - 1;
        for (int i = 0; i <= order; ++i) members_[0].coefficients[order - i] = c[i] / c[0];
        for (int i = 1; i <= order; ++i) members_[1].coefficients[i - 1] = i * members_[0].coefficients[i] / order;

        while (members_[last_].order > 0) {
            ++last_;
            SturmPolynomial& member = members_[last_] = Polynomial_Remainder(members_[last_ - 2], members_[last_ - 1]);
            const double divisor = member.order > 0 ? -std::abs(member.leading()) : -1.0;
            for (int i = 0; i <= member.order; ++i) member.coefficients[i] /= divisor;
        }
    }

    const SturmPolynomial& polynomial() const { return members_[0]; }

    // A root at x itself counts as still lying ahead.
    int sign_changes_at(double x) const {
        return sign_changes([x](const SturmPolynomial& member) { return member.at(x); });
    }

    int sign_changes_at_zero() const {
        return sign_changes([](const SturmPolynomial& member) { return member.coefficients[0]; });
    }

    int sign_changes_at_infinity() const {
        return sign_changes([](const SturmPolynomial& member) { return member.leading(); });
    }

private:
    int sign_changes(auto value_of) const {
        int changes = 0;
        double previous = value_of(members_[0]);
        for (int i = 1; i <= last_; ++i) {
            const double current = value_of(members_[i]);
            changes += previous == 0.0 || previous * current < 0.0;
            previous = current;
        }
        return changes;
    }

    std::array<SturmPolynomial, max_polynomial_degree + 1> members_;
    int last_ = 1;
};

struct Interval {
    double middle() const { return 0.5 * (min + max); }
    int root_count() const { return changes_at_min - changes_at_max; }
    bool has_converged() const { return max - min < tolerance * (middle() > tolerance ? middle() : 1.0); }

    double min;
    double max;
    int changes_at_min;
    int changes_at_max;
};

// Laguerre's rule: no root lies at or beyond x when every partial sum of Horner's scheme is positive there.
bool is_beyond_all_roots(const SturmPolynomial& monic, double x) {
    double value = 1.0;
    for (int i = monic.order - 1; i >= 0 && value > 0.0; --i) value = value * x + monic.coefficients[i];
    return value > 0.0;
}

// Skips the halvings of 0..largest_root that could only discard an empty upper half.
double search_limit(const SturmPolynomial& monic) {
    double limit = largest_root / (1 << 23);
    while (limit < largest_root && !is_beyond_all_roots(monic, limit)) limit *= 2.0;
    return limit;
}

// Regula falsi, Illinois variant. Gives up on a root without a change of sign, and when it converges too slowly.
std::optional<double> refine_root(const SturmPolynomial& p, double a, double b) {
    double fa = p.at(a);
    double fb = p.at(b);
    if (fa == 0.0) return a;
    if (fa * fb >= 0.0) return std::nullopt;

    double previous = fa;
    for (int round = 0; round < max_rounds; ++round) {
        const double x = (fb * a - fa * b) / (fb - fa);
        const double fx = p.at(x);
        if (std::abs(fx) < tolerance * (x > tolerance ? x : 1.0)) return x;

        const double damping = previous * fx > 0.0 ? 0.5 : 1.0;
        if ((fx < 0.0) == (fa < 0.0)) {
            a = x;
            fa = fx;
            fb *= damping;
        } else {
            b = x;
            fb = fx;
            fa *= damping;
        }
        if (b - a < tolerance) return x;
        previous = fx;
    }
    return std::nullopt;
}

// A value that almost vanishes at an end may be due to a root just outside, which would attract the secant.
bool has_clear_ends(const SturmPolynomial& p, const Interval& interval) {
    const double at_min = p.at(interval.min);
    return at_min == 0.0 || (std::abs(at_min) >= negligible && std::abs(p.at(interval.max)) >= negligible);
}

// Recurses only where both halves hold a root, so never deeper than the degree.
void Bisect_Roots(const SturmSequence& sequence, Interval interval, Roots& roots) {
    bool may_refine = true;
    for (int round = 0; round < max_rounds && !interval.has_converged(); ++round) {
        if (may_refine && interval.root_count() == 1 && has_clear_ends(sequence.polynomial(), interval)) {
            if (const auto root = refine_root(sequence.polynomial(), interval.min, interval.max)) {
                roots.add(*root);
                return;
            }
            may_refine = false;
        }

        const double middle = interval.middle();
        const int changes = sequence.sign_changes_at(middle);
        const Interval lower{interval.min, middle, interval.changes_at_min, changes};
        const Interval upper{middle, interval.max, changes, interval.changes_at_max};
        // Rounding has made the counts contradict each other.
        if (lower.root_count() < 0 || upper.root_count() < 0) return;

        if (lower.root_count() > 0 && upper.root_count() > 0) {
            Bisect_Roots(sequence, lower, roots);
            Bisect_Roots(sequence, upper, roots);
            return;
        }
        interval = lower.root_count() > 0 ? lower : upper;
    }
    roots.add(interval.middle());
}

}  // namespace

Roots Sturm_Roots(std::span<const double> coefficients) {
    Roots roots;
    const SturmSequence sequence(coefficients);
    const int changes_at_zero = sequence.sign_changes_at_zero();
    if (changes_at_zero == sequence.sign_changes_at_infinity()) return roots;

    const double limit = search_limit(sequence.polynomial());
    const Interval all{0.0, limit, changes_at_zero, sequence.sign_changes_at(limit)};
    if (all.root_count() > 0) Bisect_Roots(sequence, all, roots);
    return roots;
}

}  // namespace corvel
