/*
 * Checks the inverse chi-square and inverse hyperbolic functions against known values, at the
 * edges of their domains and beyond them, where the former ends in a fatal error and the latter
 * return 0.
 */
#include "math/special_functions.h"

#include "support/harness.h"

namespace corvel::test {
namespace {

using SpecialFunctionsTest = EngineTest;

TEST_F(SpecialFunctionsTest, InverseChiSquareMatchesThePublishedTable) {
    const struct {
        double freedom, y, x;
    } table[] = {{1, 0.05, 3.841},    {1, 0.9, 0.016},   {5, 0.99, 0.554},     {10, 0.5, 9.342},
                 {10, 0.001, 29.588}, {30, 0.9, 20.599}, {100, 0.05, 124.342}, {100, 0.99, 70.065}};
    // The table has three decimals, so the tolerance is half a unit in the last.
    for (const auto& row : table) EXPECT_NEAR(chdtri(row.freedom, row.y), row.x, 5e-4) << row.freedom << " " << row.y;

    // Two degrees of freedom make it an exponential distribution.
    for (const double y : {1e-3, 0.1, 0.5, 0.9}) EXPECT_NEAR(chdtri(2, y), -2 * std::log(y), 1e-12);
}

TEST_F(SpecialFunctionsTest, InverseChiSquareAtItsLimits) {
    EXPECT_EQ(chdtri(1, 1), 0.0);
    // The exact value is about 0.00016, but the result is a plain 0.
    EXPECT_EQ(chdtri(1, 0.99), 0.0);
    EXPECT_GT(chdtri(3, 0), 1e30);
    EXPECT_THAT(Fatal_Error_Of([] { chdtri(0.5, 0.5); }), testing::HasSubstr("fd=0.500000 and y=0.500000"));
    EXPECT_NE(Fatal_Error_Of([] { chdtri(2, std::nan("")); }), "");
}

// The inverse cosine needs at least 1 and the inverse tangent a size below 1, so 0.5 and 1 fall
// outside.
TEST_F(SpecialFunctionsTest, InverseHyperbolicsAreZeroOutsideTheirDomains) {
    EXPECT_NEAR(vm_asinh(std::sinh(-2.0)), -2.0, 1e-12);
    EXPECT_NEAR(vm_acosh(std::cosh(2.0)), 2.0, 1e-12);
    EXPECT_NEAR(vm_atanh(std::tanh(-2.0)), -2.0, 1e-12);
    EXPECT_EQ(vm_acosh(0.5), 0.0);
    EXPECT_EQ(vm_atanh(1.0), 0.0);
}

}  // namespace
}  // namespace corvel::test
