/*
 * Checks spline evaluation against values worked out by hand, first through the C++ interface and
 * then through the scene language. Entries go in by Add_Spline_Entry in any order, and the type is
 * chosen at evaluation, so one spline serves several formulas.
 */
#include "function/spline.h"

#include "support/harness.h"

namespace corvel::test {
namespace {

using Splines = EngineTest;
using enum SplineType;

Spline through(std::initializer_list<std::pair<double, double>> points) {
    Spline spline;
    // The last component mirrors the first, which shows that the formula is applied at both ends
    // of the five.
    for (const auto& [t, y] : points) Add_Spline_Entry(spline, t, {y, 0, 0, 0, -y});
    return spline;
}

TEST_F(Splines, FollowTheirFormulas) {
    const Spline pair = through({{1, 10}, {0, 0}});
    const Spline parabola = through({{3, 9}, {0, 0}, {1, 1}, {2, 4}});
    const Spline peak = through({{0, 0}, {1, 1}, {2, 0}});
    // Halfway along a span of width h the natural spline is the mean of the ends less h * h / 16
    // times the sum of the second derivatives. At 0.5 that is 0.5 + 2.25 / 16 = 0.640625; at 2 the
    // derivatives cancel and leave 0.5.
    const Spline uneven = through({{0, 0}, {1, 1}, {3, 0}, {4, 1}});
    const struct {
        const Spline& spline;
        SplineType type;
        double t, expected;
    } cases[] = {
        {pair, Linear, 0.25, 2.5},
        {pair, Linear, -1, 0},
        {pair, Linear, 2, 10},
        {pair, Quadratic, 0.25, 2.5},
        {pair, Natural, 0.25, 2.5},
        {pair, Cubic, 0.25, 5},
        {parabola, Quadratic, 0.5, 0.25},
        {parabola, Quadratic, 2.5, 6.25},
        {parabola, Cubic, 1.5, 2.25},
        {parabola, Linear, 1.5, 2.5},
        {parabola, Cubic, 0.5, 1},
        {parabola, Cubic, 2.5, 4},
        {peak, Natural, 0.5, 0.6875},      // 1.5 t - 0.5 t^3
        {uneven, Natural, 0.5, 0.640625},  // the second derivatives are -2.25 and 2.25
        {uneven, Natural, 2, 0.5},
    };
    for (const auto& c : cases) {
        const SplineValues values = Evaluate_Spline(c.spline, c.t, c.type);
        EXPECT_DOUBLE_EQ(values[0], c.expected) << "type " << static_cast<int>(c.type) << " at " << c.t;
        EXPECT_DOUBLE_EQ(values[4], -c.expected);
    }
}

TEST_F(Splines, ReplacedEntryTakesEffectAtOnce) {
    Spline spline = through({{0, 0}, {1, 1}, {2, 0}});
    // The result is dropped; the call gives the spline a chance to keep something worked out from
    // the old entries. If that outlived the replacement, the last line would not find the straight
    // line's 0.5.
    Evaluate_Spline(spline, 0.5, Natural);
    Add_Spline_Entry(spline, 2, {2});
    EXPECT_EQ(spline.entries.size(), 3U);
    EXPECT_DOUBLE_EQ(Evaluate_Spline(spline, 0.5, Natural)[0], 0.5);
}

TEST(SplineStatement, ExtendsACopyAndCountsTerms) {
    // A still ends at 1 after B has extended its copy. In B the later type keyword wins, and its
    // third term runs through 0, 0 and 8, which gives 3 at 1.5: a scalar entry filled just the two
    // terms A had. The type passed in the call overrides B's own, (1 + 4) / 2 = 2.5.
    const RunResult run = Parse(R"(
        #declare A = spline { 0, 0  1, 1 }
        #declare B = spline { A cubic_spline quadratic_spline 2 <4, 4, 8> }
        #debug concat(vstr(2, A(1.5), ",", 0, 2), " ", vstr(3, B(1.5), ",", 0, 2), " ", str(B(1.5, linear_spline).x, 0, 2)))");
    EXPECT_EQ(run.debug, "1.00,1.00 2.25,2.25,3.00 2.50");
    EXPECT_THAT(Parse("#declare S = spline { linear_spline }"), Fails_With("Spline must have at least one entry."));
}

}  // namespace
}  // namespace corvel::test
