/*
 * Builds polynomials from known roots and checks that the solver finds them again. `with_roots`
 * multiplies out the factors, `solve` runs the solver and sorts the result, and `are` compares
 * within a tolerance. The cases cover both methods, multiple roots, tiny or badly scaled
 * coefficients and the limits of the Sturm search.
 */
#include "math/polynomial.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "base/statistics.h"
#include "math/bracketed_roots.h"

namespace corvel {
namespace {

using testing::DoubleNear;
using testing::IsEmpty;
using testing::Pointwise;
using Values = std::vector<double>;

// Multiplies `factor` by (t - root) for each root, highest power first. Starting from {1}, root 2
// gives {1, -2} and root 3 then gives {1, -5, 6}. The inner loop runs downwards so that `factor[i
// - 1]` is still the old value.
Values with_roots(const Values& roots, Values factor = {1.0}) {
    for (const double root : roots) {
        factor.push_back(0.0);
        for (std::size_t i = factor.size() - 1; i > 0; --i) factor[i] -= root * factor[i - 1];
    }
    return factor;
}

Values solve(const Values& coefficients, bool sturm = false, double near_zero = 0.0) {
    const Roots roots = Find_Polynomial_Roots(coefficients, sturm, near_zero);
    Values sorted(roots.begin(), roots.end());
    std::ranges::sort(sorted);
    return sorted;
}

auto are(const Values& roots, double tolerance = 1e-9) {
    return Pointwise(DoubleNear(tolerance), roots);
}

TEST(Polynomial, FindsTheRootsOfEveryDegreeByBothMethods) {
    Values roots;
    for (int degree = 1; degree <= max_polynomial_degree; ++degree) {
        roots.push_back(0.25 * degree);
        // The factor -3 makes the leading coefficient differ from 1.
        for (const bool sturm : {false, true}) {
            EXPECT_THAT(solve(with_roots(roots, {-3.0}), sturm), are(roots, 1e-4)) << degree;
            // The factor t^2 + t + 2 has no real roots.
            if (degree + 2 > max_polynomial_degree) continue;
            EXPECT_THAT(solve(with_roots(roots, {1.0, 1.0, 2.0}), sturm), are(roots, 1e-4)) << degree;
        }
    }
}

// Without the tiny terms the first is 2t - 4 and the second is the constant 5.
TEST(Polynomial, DropsNegligibleLeadingTerms) {
    EXPECT_THAT(solve({1e-11, 2.0, -4.0}), are({2.0}));
    EXPECT_THAT(solve({1e-11, 0.0, 1e-12, 5.0}), IsEmpty());
}

// How often a multiple root is reported depends on the path: once for the quadratic and for Sturm,
// three times for the cubic.
TEST(Polynomial, FindsMultipleRoots) {
    EXPECT_THAT(solve({1.0, -2.0, 1.0}), are({1.0}));
    EXPECT_THAT(solve(with_roots({2.0, 2.0, 2.0})), are({2.0, 2.0, 2.0}));
    EXPECT_THAT(solve(with_roots({1.0, 1.0, 3.0}), true), are({1.0, 3.0}, 1e-6));
}

// Roots at -2 and 2e7 are left out by Sturm. The quartic has roots near -2, -1, 1 and 2, so
// getting just the positive pair shows which method was used.
TEST(Polynomial, SturmSearchesOnlyFromZeroToTenMillion) {
    EXPECT_THAT(solve(with_roots({-2.0, 1.0, 5.0})), are({-2.0, 1.0, 5.0}));
    EXPECT_THAT(solve(with_roots({-2.0, 1.0, 5.0}), true), are({1.0, 5.0}));
    EXPECT_THAT(solve(with_roots({1.0, 9e6, 2e7}), true), are({1.0, 9e6}, 1e-3));
    // A badly scaled quartic takes that path unasked.
    EXPECT_THAT(solve({1.0, 1e-13, -5.0, 0.0, 4.0}), are({1.0, 2.0}));
}

TEST(Polynomial, DividesOutARootAtZeroOnRequest) {
    const auto eliminated = frame_statistics[Counter::RootsEliminated];
    Values others{1.0};
    for (const double root : {2.0, 3.0, 4.0, 5.0}) {
        others.push_back(root);
        // The root at 1e-9 is below the limit of 1e-4 and is divided out, once for each of the
        // four degrees from 3 to 6.
        EXPECT_THAT(solve(with_roots(others, {1.0, -1e-9}), false, 1e-4), are(others, 1e-6));
    }
    EXPECT_EQ(frame_statistics[Counter::RootsEliminated], eliminated + 4);
}

TEST(Polynomial, SturmIsNotDistractedByARootJustBehindZero) {
    for (const double behind : {-1e-11, -1e-13, -1e-16}) {
        EXPECT_THAT(solve(with_roots({behind, 0.7, -3.0}), true), are({0.7})) << behind;
    }
}

// The leading coefficient shrinks to 1e-9, yet the cubic must not be cut down to a quadratic,
// which would lose the large root. In the last line t^2 - 8t + 16.1 has no real roots, as 64 -
// 64.4 is negative.
TEST(Polynomial, ANearlyQuadraticCubicKeepsItsSmallRoots) {
    for (const double large : {1e3, 1e6, 1e9}) {
        EXPECT_THAT(solve(with_roots({4.0, 4.5}, {1.0 / large, 1.0})), are({-large, 4.0, 4.5}, 1e-6));
        EXPECT_THAT(solve(with_roots({4.0, 4.5}, {1.0 / large, -1.0})), are({4.0, 4.5, large}, 1e-6));
        EXPECT_THAT(solve(with_roots({large}, {1.0, -8.0, 16.1})), are({large}, 1e-6));
    }
}

TEST(BracketedRoots, TellsApartRootsThatTheClosedFormMerges) {
    // Kept in shifted form because 1e-18 would vanish when added to 0.09 in a double. The
    // coefficients below therefore describe a double root at 0.3, and that turning point separates
    // the two real ones.
    const auto f = [](double t) { return ValueAndSlope{(t - 0.3) * (t - 0.3) - 1e-18, 2.0 * (t - 0.3)}; };
    const Roots roots = Roots_In_Unit_Interval(f, Turning_Points_In_Unit_Interval(Values{1.0, -0.6, 0.09}));
    EXPECT_THAT(Values(roots.begin(), roots.end()), are({0.3 - 1e-9, 0.3 + 1e-9}, 1e-14));
}

}  // namespace
}  // namespace corvel
