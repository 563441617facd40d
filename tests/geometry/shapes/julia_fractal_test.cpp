/*
 * Checks Julia sets against balls where the answer is known, and against a direct iteration with
 * complex numbers elsewhere. Most cases write a fractal as scene text and ask the traced shape for
 * hits or for the points it holds. The quaternion cases lean on the parameter 0, for which the set
 * is a ball. The hypercomplex cases repeat the iteration by hand and expect the same verdict point
 * by point. The last tests cover a stop during the search and settings that are refused.
 */
#include <complex>
#include <functional>

#include "base/cooperate.h"
#include "base/scoped_value.h"
#include "geometry/shapes/shape_test.h"
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

using Number = std::complex<double>;

TracedShape fractal(const std::string& body) {
    return {"julia_fractal { " + body + " }"};
}

// Without a parameter a point stays bounded just if its length is at most 1. Fourteen rounds make
// the border sharp: by squaring, a radius of 1.001 grows to about 1e7, so the error stays within
// the tolerance of 1e-3.
TEST(JuliaFractal, WithoutAParameterTheQuaternionSetIsTheUnitBall) {
    for (const std::string function : {"sqr", "cube"}) {
        const std::string placement = " scale <1, 2, 1> rotate 30";
        Expect_Same_Solid(fractal("0 max_iteration 14 precision 200 " + function + placement),
                          {"sphere { 0, 1" + placement + " }"}, 1e-3, 1e-3);
    }
}

TEST(JuliaFractal, TheSliceChoosesTheFourthCoordinate) {
    // The slice fixes the fourth coordinate at 0.6, whatever the length of the slice vector, and
    // leaves a ball of radius sqrt(1 - 0.36) = 0.8.
    Expect_Same_Solid(fractal("0 max_iteration 14 precision 200 slice <0, 0, 0, 5>, 0.6"), {"sphere { 0, 0.8 }"}, 1e-3,
                      1e-3);
}

// A hypercomplex number is a pair of complex ones, each of which is iterated on its own.
TEST(JuliaFractal, HypercomplexSetsFollowTheirComplexFunctions) {
    const Number i(0, 1);
    // acos and acosh are written out with log and sqrt because the library versions choose other
    // branches. At -2 + 0.1i this formula has a real part of about -3.08, while std::acos gives
    // +3.08.
    const std::pair<const char*, std::function<Number(Number)>> functions[] = {
        {"sqr", [](Number z) { return z * z; }},
        {"cube", [](Number z) { return z * z; }},
        {"reciprocal", [](Number z) { return 1.0 / z; }},
        {"pwr(2.5, 0.3)", [](Number z) { return pow(z, Number(2.5, 0.3)); }},
        {"exp", [](Number z) { return exp(z); }},
        {"ln", [](Number z) { return log(z); }},
        {"sin", [](Number z) { return sin(z); }},
        {"cos", [](Number z) { return cos(z); }},
        {"tan", [](Number z) { return tan(z); }},
        {"sinh", [](Number z) { return sinh(z); }},
        {"cosh", [](Number z) { return cosh(z); }},
        {"tanh", [](Number z) { return tanh(z); }},
        {"asin", [](Number z) { return asin(z); }},
        {"atan", [](Number z) { return atan(z); }},
        {"asinh", [](Number z) { return asinh(z); }},
        {"atanh", [](Number z) { return atanh(z); }},
        {"acos", [i](Number z) { return -i * log(z + sqrt(z * z - 1.0)); }},
        {"acosh", [](Number z) { return log(z + sqrt(z * z - 1.0)); }},
    };
    const std::vector<Vector3> points = Scattered_Points({Uniform_Vector(-2.0), Uniform_Vector(2.0)}, 200);
    for (const auto& [name, function] : functions) {
        // With so large a parameter even the slowly growing functions carry some points out.
        for (const double real : {0.1, 2.6}) {
            std::vector<bool> expected;
            for (const Vector3& p : points) {
                // With the fourth coordinate at 0, the point (x, y, z) splits into x + (y + z)i
                // and x + (y - z)i.
                Number a(p.x, p.y + p.z);
                Number b(p.x, p.y - p.z);
                int steps = 0;
                // norm is the squared length, and the two add up to twice that of the point, so
                // the bound of 32 means a length of 4. It is tested before a step, so the result
                // of the third step is not looked at. A NaN fails the comparison and counts as
                // escaped.
                for (; steps < 3 && norm(a) + norm(b) <= 32.0; ++steps) {
                    // The parameter splits the same way, now with a fourth part: real - 0.4 and
                    // 0.2 + 0.3 = 0.5 here, real + 0.4 and 0.2 - 0.3 = -0.1 below.
                    a = function(a) + Number(real - 0.4, 0.5);
                    b = function(b) + Number(real + 0.4, -0.1);
                }
                expected.push_back(steps == 3);
            }
            const std::string body = String_Printf("<%g, 0.2, 0.3, 0.4> hypercomplex max_iteration 3 %s", real, name);
            EXPECT_EQ(fractal(body).holds_each(points), expected) << body;
        }
    }
}

TEST(JuliaFractal, HypercomplexHitsLieOnTheSurface) {
    const TracedShape shape = fractal("<-0.3, 0.2, 0.1, 0.1> hypercomplex max_iteration 5 precision 100");
    std::vector<Vector3> before;
    std::vector<Vector3> after;
    const std::vector<TestRay> rays = Rays_Into({Uniform_Vector(-1.0), Uniform_Vector(1.0)}, 60);
    const std::vector<TracedHit> hits = shape.hits(rays);
    for (std::size_t i = 0; i < rays.size(); ++i) {
        if (!hits[i]) continue;
        // Points just short of a first hit must be outside and points just past it inside, which
        // pins the hit to the surface within 1e-5.
        before.push_back(hits[i].point - 1e-5 * rays[i].direction);
        after.push_back(hits[i].point + 1e-5 * rays[i].direction);
    }
    // Without enough hits the two checks below would pass on empty or nearly empty lists.
    ASSERT_GT(before.size(), 20U);
    EXPECT_THAT(shape.holds_each(before), testing::Each(false));
    EXPECT_THAT(shape.holds_each(after), testing::Each(true));
}

TEST(JuliaFractal, ASingularPointIsOutside) {
    // The reciprocal has no value at the origin, and even with one iteration the point must not
    // count as held.
    EXPECT_FALSE(fractal("0 hypercomplex reciprocal max_iteration 1").holds({0, 0, 0}));
}

TEST(JuliaFractal, SubtractingOneKeepsTheBoxAndShowsItsFarWall) {
    // The slice makes the fractal a ball of radius 0.8 around the origin, on the front face of the
    // box. The ray enters through the opening and first meets the back of the hollow at z = 0.8.
    const TracedShape hollow{"difference { box { <-3, -3, 0>, 3 } " +
                             fractal("<0, 0, 0, 0> slice t, 0.6 max_iteration 14").text + " }"};
    EXPECT_THAT(hollow.extent().upper, Lies_At(3, 3, 3, 1e-4));
    EXPECT_THAT(hollow.hit({0, 0, -5}, {0, 0, 1}).point, Lies_At(0, 0, 0.8, 1e-3));
}

using FractalSearch = ShapeTest;

TEST_F(FractalSearch, HeedsTheUsersStop) {
    const ObjectPtr shape = make(fractal("<0.1, 0.2, 0, 0> hypercomplex max_iteration 3 precision 1e6").text);
    // The flag goes up after the shape is made, so that the search is what it interrupts.
    const ScopedValue stopped(User_Abort_Flag, true);
    Fatal_Error_Of([&] {
        Hits_Of(*shape, Ray_From({0, 0, -5}, {0, 0, 1}));
        ADD_FAILURE() << "The search ran to its end.";
    });
}

TEST(JuliaFractal, Complaints) {
    EXPECT_THAT(Parse(fractal("0 sin").text), Fails_With("quaternion only supports sqr and cube"));
    EXPECT_THAT(Parse(fractal("0 hypercomplex sqrt").text), Fails_With("fractal keyword"));
    EXPECT_THAT(Parse(fractal("0 slice 0, 1").text), Fails_With("Slice vector is zero."));
    // The fourth coordinate is found by dividing by the t component of the slice, so that
    // component cannot be zero even when the vector is not.
    EXPECT_THAT(Parse(fractal("0 slice <1, 0, 0, 0>, 1").text), Fails_With("Slice t component is zero."));
}

}  // namespace
}  // namespace corvel::test
