/*
 * Sends single rays into tiny scenes whose answer can be worked out by hand, and compares the
 * colour that comes back with the law for mirrors, glass or fading. The ray is mostly aimed at the
 * origin at a chosen angle, so a scene needs little more than a surface there and something of
 * known brightness beyond it. Where the number of bounces or rays matters, a whole scene is run
 * and its centre pixel and statistics are read.
 */
#include <cmath>

#include "math/numeric.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

const std::string white_sky = "background { rgb 1 }";
const std::string clear = " pigment { rgbt 1 } ";

// A ray that meets the plane y = 0 at the origin, this many degrees from the normal.
Colour slanting(double degrees, const std::string& scene) {
    // The eye stands at y turned about z, which is <-sin, cos, 0>, so the ray travels towards
    // positive x. At 45 degrees a mirror in y = 0 sends it on through <1, 1, 0> to <3, 3, 0>.
    return Look("vrotate(y, z * " + std::to_string(degrees) + ")", "0", scene);
}

// By way of the two polarisations, unlike the renderer.
double fresnel(double ior, double degrees) {
    // Snell's law gives the inner angle. At 0 degrees both ratios are 0 / 0, so that case is
    // written out below as 0.04, the square of (1.5 - 1) / (1.5 + 1).
    const double in = Radians(degrees);
    const double out = std::asin(std::sin(in) / ior);
    return (Square(std::sin(in - out) / std::sin(in + out)) + Square(std::tan(in - out) / std::tan(in + out))) / 2;
}

// The share runs from the first value to the second with (1 - cos) ^ falloff: at 60 degrees 0.2 +
// 0.4 * 0.5 = 0.4, and with falloff 2 it is 0.2 + 0.4 * 0.25 = 0.3. Near 0 degrees a cosine
// rounded to just above 1 would put a negative number under the square root of falloff 0.5 and
// give NaN.
TEST(Reflection, DependsOnTheAngleAsTheFinishSays) {
    const struct {
        std::string reflection;
        double degrees;
        Vector3 colour;
    } cases[] = {
        {"rgb <0.2, 0.4, 0.6>", 60, {0.2, 0.4, 0.6}},
        {"0.2, 0.6", 0, Uniform_Vector(0.2)},
        {"0.2, 0.6", 60, Uniform_Vector(0.4)},
        {"0.2, 0.6 falloff 2", 60, Uniform_Vector(0.3)},
        {"0.2, 0.6 falloff 0.5", 1e-7, Uniform_Vector(0.2)},
        {"0, 1 fresnel on", 0, Uniform_Vector(0.04)},
        {"0, 1 fresnel on", 70, Uniform_Vector(fresnel(1.5, 70))},
        {"0.5 metallic", 0, {0.5, 0.25, 0}},
    };
    for (const auto& [reflection, degrees, colour] : cases) {
        const std::string mirror =
            "plane { y, 0 pigment { rgb <1, 0.5, 0> } interior { ior 1.5 }"
            " finish { ambient 0 reflection { " +
            reflection + " } } }";
        EXPECT_THAT(Rgb(slanting(degrees, white_sky + mirror)), Is_Near(colour)) << reflection;
    }
    // The exponent acts as its reciprocal on the reflected light: 0.5 ^ (1 / 0.5) = 0.25, times
    // 0.8 is 0.2.
    EXPECT_THAT(slanting(0, "background { rgb 0.5 } plane { y, 0 finish { reflection { 0.8 exponent 0.5 } } }"),
                Is_Grey(0.2));
}

TEST(Reflection, CanTakeItsShareFromTheLightPassingThrough) {
    // Without conserve_energy the mirrored light comes on top, 0.5 + 0.4 * 0.5 = 0.7; with it the
    // pane passes only 0.6 of the light, so 0.3 + 0.2 = 0.5.
    const std::string pane = "background { rgb 0.5 } disc { 0, y, 9" + clear + "finish { reflection 0.4 ";
    EXPECT_THAT(slanting(30, pane + "} }"), Is_Grey(0.7));
    EXPECT_THAT(slanting(30, pane + "conserve_energy } }"), Is_Grey(0.5));
}

TEST(Reflection, ShowsWhatIsHiddenFromTheCameraAndHidesWhatIsNot) {
    const std::string mirror = "plane { y, 0 finish { reflection 1 } }";
    const auto ball = [](const std::string& flag) {
        return "sphere { <3, 3, 0>, 1 pigment { rgb 1 }" + glow + flag + "}";
    };
    EXPECT_THAT(slanting(45, mirror + ball("no_image")), Is_Grey(1));
    EXPECT_THAT(slanting(45, mirror + ball("no_reflection")), Is_Grey(0));
    EXPECT_THAT(Look("3 * y", "<3, 3, 0>", ball("no_image")), Is_Grey(0));

    // The second texture's ray through the pane is still part of a reflection after the first one's mirror ray.
    const std::string pane =
        "disc { <1, 1, 0>, x, 0.5 texture { average texture_map {"
        " [1 pigment { rgb 0 } finish { reflection 1 }] [1" +
        clear + "] } } }";
    // The mirroring texture sees nothing and the clear one sees the ball, so the average is 0.5.
    // It would be 0 if the ball counted as seen directly by then.
    EXPECT_THAT(slanting(45, mirror + pane + ball("no_image")), Is_Grey(0.5));
}

TEST(Reflection, EndsAtTheTraceLevelOrWhenTooFaint) {
    // Two mirrors face each other at z = -1 and z = 1, and each hit adds 0.001 times the weight of
    // the ray, so the brightness counts the hits.
    const auto hall = [](const std::string& settings, const std::string& reflection) {
        const std::string surface = "pigment { rgb 1 } finish { ambient 0.001 reflection " + reflection + " }";
        const std::string wall = " texture { bozo texture_map { [0 " + surface + "] } } }";
        return Parse("global_settings { " + settings + " } plane { z, -1" + wall + "plane { -z, -1" + wall);
    };
    EXPECT_THAT(hall("max_trace_level 256", "1").centre(), Is_Grey(0.256));
    EXPECT_THAT(hall("", "1").centre(), Is_Grey(0.005, 1e-6));

    // The weights are 1, 0.5 and 0.25, which sum to 1.75. The ray at exactly 0.25 is still traced,
    // and the next one, at 0.125, is the one counted as saved.
    const RunResult faint = hall("max_trace_level 256 adc_bailout 0.25", "0.5");
    EXPECT_THAT(faint.centre(), Is_Grey(0.00175, 1e-6));
    EXPECT_EQ(Statistic(faint, "Saved:"), 1);
}

TEST(Refraction, FollowsSnellsLawThroughNestedSolids) {
    // Between parallel faces ior * sin(angle) stays the same, so the sideways run for each unit of
    // depth depends on the layer alone. The nested case spends two units in ior 1.5, one in 2 and
    // one in air.
    const auto run_of = [](double ior) { return std::tan(std::asin(std::sin(Radians(40)) / ior)); };
    const auto slab = [](const std::string& top, const std::string& bottom, const std::string& ior) {
        return "box { <-9, " + top + ", -9>, <9, " + bottom + ", 9>" + clear + "interior { ior " + ior + " } }";
    };
    const std::string ground = "global_settings { max_trace_level 9 } plane { y, -4 " + position_texture + "}";

    EXPECT_THAT(Position_Of(slanting(40, ground + slab("0", "-3", "1"))), Is_Near({4 * run_of(1), -4, 0}));
    EXPECT_THAT(Position_Of(slanting(40, ground + slab("0", "-3", "1.5") + slab("-1", "-2", "2"))),
                Is_Near({2 * run_of(1.5) + run_of(2) + run_of(1), -4, 0}));
}

TEST(Refraction, TurnsBackBeyondTheCriticalAngleWithoutTheSurfacesTint) {
    // The inside of this plane is y > 0, so the ray starts in the glass and leaves it at the
    // origin. The critical angle is asin(1 / 1.5), about 41.8 degrees, between the two angles
    // tried.
    const std::string scene = white_sky + "plane { -y, 0 pigment { rgbf <1, 0.5, 0, 1> } interior { ior 1.5 } ";
    EXPECT_THAT(slanting(41, scene + "}"), Is_Colour(1, 0.5, 0));
    EXPECT_THAT(slanting(42, scene + "}"), Is_Grey(1));
    EXPECT_THAT(slanting(42, "background { rgb 0.5 }" + scene.substr(white_sky.size()) +
                                 "finish { reflection { 0, 1 fresnel on } } }"),
                Is_Grey(0.5));
}

TEST(Refraction, FadesWithTheDistanceInside) {
    // The ray crosses the full diameter of 2. Power 2 gives 1 / (1 + 2 ^ 2) = 0.2, and power 1000
    // is taken as exponential, exp(-2 / 2). Red stays at 1 because fade_color x does not dim it.
    const std::string ball = white_sky + "sphere { -y, 1" + clear + "interior { fade_color x fade_distance ";
    EXPECT_THAT(slanting(0, ball + "1 fade_power 2 } }"), Is_Colour(1, 0.2, 0.2));
    EXPECT_THAT(slanting(0, ball + "2 fade_power 1000 } }"), Is_Colour(1, std::exp(-1.0), std::exp(-1.0)));
    EXPECT_THAT(slanting(0, ball + "1 } }"), Is_Colour(1, 0.5, 0.5));
}

TEST(Dispersion, BendsBlueMoreThanRedAndSplitsOnlyOnce) {
    // Green lands on the edge between a white and a black half.
    const std::string glass = "box { <-9, 0, -9>, <9, -3, 9>" + clear + "interior { ior 1.5 dispersion 1.2 } }";
    const std::string edge = "#declare Edge = 3 * tan(asin(sin(pi / 4) / 1.5)) + 1;";
    const std::string white = ", -4.001, 9> pigment { rgb 1 }" + glow + "}";
    const Colour near = slanting(45, edge + glass + "box { <Edge - 0.01, -4, -9>, <0" + white);
    const Colour far = slanting(45, edge + glass + "box { <Edge + 0.01, -4, -9>, <9" + white);
    EXPECT_THAT(near, Is_Colour(0.051 * 3 / 7, 0.040 * 3 / 7, (0.921 + 0.840) * 3 / 7, 1e-3));
    EXPECT_THAT(far, Is_Colour((0.005 + 1.065 + 0.913) * 3 / 7, 0.933 * 3 / 7, 0, 1e-3));

    const RunResult run = Parse("camera { location y look_at 0 }" + glass);
    // Seven rays enter the glass and the same seven leave it. Splitting again at the lower face
    // would add 49 instead of 7.
    EXPECT_EQ(Statistic(run, "Refracted Rays:"), 2 * 7);
    EXPECT_NEAR(run.centre().transmit, 1.0, 1e-5);
}

TEST(Background, IsSeenThroughTheSkyAndLeftOutOfAnAlphaPicture) {
    const std::string sky = "background { rgb <1, 1, 0> } sky_sphere { pigment { rgbt <0, 0, 1, 0.25> } }";
    // The sky pigment covers three quarters: 0.25 * <1, 1, 0> + 0.75 * <0, 0, 1>. In an alpha
    // picture only the direct view loses it, while a mirror still shows it.
    EXPECT_THAT(slanting(0, sky), Is_Colour(0.25, 0.25, 0.75));
    EXPECT_EQ(Look("y", "0", sky, "+UA +FT"), (Colour{0, 0, 0, 0, 1}));
    EXPECT_THAT(Look("y", "0", sky + "plane { y, 0 finish { reflection 1 } }", "+UA +FT"), Is_Colour(0.25, 0.25, 0.75));
}

}  // namespace
}  // namespace corvel::test
