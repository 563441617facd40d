// The isosurface and the parametric surface.
#include "base/cooperate.h"
#include "base/scoped_value.h"
#include "geometry/shapes/shape_test.h"
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The function is the distance from the origin, so a threshold of r gives a ball of radius r, with
// the smaller values inside. The rest may hold any further settings, placement included.
TracedShape distance_field(const std::string& rest) {
    return {"isosurface { function { sqrt(x * x + y * y + z * z) } " + rest + " }"};
}

// The surface is a ball of radius 0.8 with u as longitude and v as latitude. The corner with the
// larger u and v is given first, so these tests also need the order of the two corners not to
// matter.
TracedShape parametric_ball(const std::string& rest) {
    return {
        "parametric { function { 0.8 * cos(u) * cos(v) }, 0.8 * sin(u) * cos(v), 0.8 * sin(v), <2 * pi, pi / 2>, <0, "
        "-pi / 2> " +
        rest + " }"};
}

TEST(Isosurface, AgreesWithItsAnalyticTwin) {
    const std::pair<const char*, const char*> twins[] = {
        {"threshold 0.8", "sphere { 0, 0.8 }"},
        {"threshold 0.8 evaluate 0.5, 1.2, 0.9 scale <1, 2, 1> rotate 30 inverse",
         "sphere { 0, 0.8 scale <1, 2, 1> rotate 30 inverse }"},
        {"threshold 1.3 contained_by { box { 1, -1 } }", "intersection { sphere { 0, 1.3 } box { -1, 1 } }"},
        {"threshold 1 contained_by { sphere { x, 1 } } scale 2",
         "intersection { sphere { 0, 2 } sphere { 2 * x, 2 } }"},
    };
    for (const auto& [rest, twin] : twins) {
        // The default accuracy of 0.001 would use up the whole tolerance of 1e-3, so a finer one
        // is put in front of the settings.
        Expect_Same_Solid(distance_field(std::string("accuracy 1e-5 ") + rest), {twin}, 1e-3, 1e-3);
    }
}

TEST(Isosurface, WallsAndLaterRoots) {
    const Vector3 forwards{0, 0, 1};
    // This container starts at z = 0, in the middle of the ball, so the ray enters it where the
    // function is already below the threshold.
    const std::string half = "threshold 0.5 contained_by { box { <-1, -1, 0>, 1 } } ";
    // A closed container shows its wall there, at z = 0. With "open" the wall is gone and the
    // first hit is the far side of the ball at z = 0.5.
    EXPECT_THAT(distance_field(half).hit({0, 0, -3}, forwards).point, Lies_At(0, 0, 0, 1e-9));
    EXPECT_THAT(distance_field(half + "open").hit({0, 0, -3}, forwards).point, Lies_At(0, 0, 0.5, 0.002));
    // A threshold of 2 encloses the whole default container, so a ray from its centre meets
    // nothing but the wall at z = 1.
    EXPECT_THAT(distance_field("threshold 2").hit({0, 0, 0}, forwards).point, Lies_At(0, 0, 1, 1e-9));

    // The first root is clipped away but still uses up the one trace.
    const std::string clip = " clipped_by { plane { -z, 0 } }";
    EXPECT_FALSE(distance_field("threshold 0.5" + clip).hit({0, 0, -3}, forwards));
    // The root at z = -0.5 is clipped away, and looking for all intersections goes on to the one
    // at z = 0.5.
    EXPECT_THAT(distance_field("threshold 0.5 all_intersections" + clip).hit({0, 0, -3}, forwards).point,
                Lies_At(0, 0, 0.5, 0.002));
}

TEST(Isosurface, TheMissCacheSparesNeighbouringRays) {
    // The ball is small within its container, so many rays enter the container and miss. Both
    // numbers in the statistics line must be above zero.
    const RunResult run = Render("camera { location -4 * z angle 30 } " + distance_field("threshold 0.2").text);
    EXPECT_THAT(run.statistics, testing::ContainsRegex("Isosurface Cache +[1-9][0-9]* +[1-9]"));
}

TEST(Isosurface, AdvisesOnTheGradientOnceForAllCopies) {
    // The function changes by 4 per unit of length, so 4 is the gradient that the settings below
    // are judged against. Two copies share one declaration and must share one piece of advice.
    const auto render = [](const std::string& settings, const std::string& options = "") {
        return Render("camera { location -4 * z angle 30 } #declare S = isosurface { function { -4 * z } open " +
                          settings + " } object { S } object { S translate x } camera { location <0, 0, -4> angle 1 }",
                      options);
    };
    const std::string holes = render("max_gradient 2").warning;
    EXPECT_THAT(holes, HasSubstr("The maximum gradient found was 4.000"));
    EXPECT_THAT(holes, HasSubstr("may contain holes"));
    // The first and the last place of the word are the same, so the warning occurs once.
    EXPECT_EQ(holes.find("holes"), holes.rfind("holes"));
    EXPECT_THAT(render("max_gradient 20").warning, HasSubstr("faster rendering"));
    // A setting just above the true gradient is neither risky nor wasteful and draws no remark.
    EXPECT_THAT(render("max_gradient 4.1").warning, Not(HasSubstr("gradient")));

    // Here the search adapts its own gradient. It is given 100 and reports 9, and the advice is to
    // lower the first parameter to match.
    const RunResult adapted = render("evaluate 100, 1.5, 0.9", "+V");
    EXPECT_THAT(adapted.warning, HasSubstr("Evaluate found a maximum gradient of 9.000"));
    EXPECT_THAT(adapted.debug, HasSubstr("First parameter less than 9.000"));
}

TEST(Parametric, AgreesWithASphere) {
    // Precomputing may change the speed but not the surface. The container of radius 1 holds the
    // whole ball of radius 0.8, so it cuts nothing off.
    for (const std::string rest : {"", "precompute 12, x, y, z", "precompute 1 y contained_by { sphere { 0, 1 } }"}) {
        Expect_Same_Surface(parametric_ball("accuracy 0.0005 " + rest + " scale <1, 2, 1> rotate 30"),
                            {"sphere { 0, 0.8 scale <1, 2, 1> rotate 30 }"}, 0.03, 0.03);
    }
}

TEST(Parametric, NothingIsHitBehindARayThatStartsInTheContainer) {
    // The line leaves the ball at x = sqrt(0.64 - 0.01 - 0.01) = 0.787. Its other crossing, at
    // -0.787, lies behind the start and must not be reported.
    const TracedHit hit = parametric_ball("contained_by { sphere { 0, 2 } }").hit({0, 0.1, 0.1}, {1, 0, 0});
    EXPECT_NEAR(hit.point.x, 0.787, 0.01);
}

TEST(Parametric, AnAccuracyBeyondThePrecisionOfNumbersStillEnds) {
    // No interval of doubles near 0.3 can be halved down to 1e-300, as its middle soon equals one
    // of its ends. The search has to stop by itself and still give z = 0.5 * 0.3 = 0.15.
    const TracedShape square{"parametric { u, v, 0.5 * u, <0.1, 0.1>, <1, 1> accuracy 1e-300 }"};
    EXPECT_THAT(square.hit({0.3, 0.6, -2}, {0, 0, 1}).point, Lies_At(0.3, 0.6, 0.15, 1e-9));
}

using FunctionShapeSearch = ShapeTest;

TEST_F(FunctionShapeSearch, HeedsTheUsersStop) {
    for (const TracedShape& shape : {distance_field("threshold 0.5"), parametric_ball("")}) {
        const ObjectPtr object = make(shape.text);
        // The flag is raised after the object is made, since it is the search that has to notice
        // it. It is scoped to one pass of the loop, so the next shape is made without it.
        const ScopedValue stopped(User_Abort_Flag, true);
        Fatal_Error_Of([&] {
            Hits_Of(*object, Ray_From({0.1, 0.2, -5}, {0, 0, 1}));
            // This runs if the search returns normally, so a search that ignores the flag fails
            // the test.
            ADD_FAILURE() << "The search of " << shape.text << " ran to its end.";
        });
    }
}

TEST(FunctionShapes, Complaints) {
    const std::pair<TracedShape, const char*> warnings[] = {
        {distance_field("accuracy 0"), "Isosurface 'accuracy' is not positive. Using 0.001 (default)."},
        {distance_field("max_gradient -1"), "Isosurface 'max_gradient' is not positive. Using 1.1 (default)."},
        {distance_field("max_trace 20"), "Isosurface 'max_trace' exceeds maximum of 10. Using maximum."},
        {distance_field("max_trace 0"), "Isosurface 'max_trace' is not positive. Using 1 (default)."},
        {parametric_ball("accuracy -1"), "Parametric 'accuracy' is not positive."},
        {parametric_ball("max_gradient 0"), "Parametric 'max_gradient' is not positive."},
    };
    // Bad values are replaced or merely reported, and parsing goes on. The two cases after this
    // one stop it.
    for (const auto& [shape, message] : warnings) EXPECT_THAT(Parse(shape.text), Warns(message));
    EXPECT_THAT(Parse("isosurface { threshold 1 }"), Fails_With("function"));
    EXPECT_THAT(Parse(parametric_ball("precompute 21, x").text), Fails_With("Precompute: invalid depth"));
}

}  // namespace
}  // namespace corvel::test
