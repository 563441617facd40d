/*
 * Checks indirect light against results that can be worked out by hand, such as a uniform sky, a
 * closed glowing box and a sphere of known form factor. The scenes have no light sources of their
 * own, so whatever a surface shows comes from its own glow or from gathered samples. Later tests
 * count samples calculated and reused to show that the cache saves work, also between stereo eyes,
 * and that it ends with its frame.
 */
#include "render/radiosity/directions.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

std::string radiosity(const std::string& keys) {
    return "global_settings { max_trace_level 9 radiosity { " + keys + " } }\n";
}

const std::string ground = "plane { y, 0" + matt + "}\n";

Colour look_at_floor(const std::string& scene, const std::string& options = "") {
    return Look("<0, 1, -3>", "0", scene, options);
}

TEST(HemisphereDirections, FollowTheCosineAndAreEvenlySpreadFromTheStart) {
    Vector3 sum;
    double squared_heights = 0.0;
    int count = 0;
    for (const Vector3& direction : Hemisphere_Directions()) {
        ASSERT_NEAR(Length(direction), 1.0, 1e-12);
        // Directions close to the horizon are left out. With a cosine distribution z * z is spread
        // evenly, so its mean is 0.5 over the full range and about (1 + 0.11 * 0.11) / 2 = 0.506
        // above this limit, close to the value tested below.
        ASSERT_GT(direction.z, 0.11);
        sum += direction;
        squared_heights += direction.z * direction.z;
        if (++count < 10) continue;
        // Random directions would stray by the square root of their number.
        ASSERT_LT(std::hypot(sum.x, sum.y), 2.5) << count;
        // The tolerance shrinks with the count, from 0.152 at 10 directions to 0.0035 at 1000, so
        // that any leading part of the sequence is a fair sample.
        ASSERT_NEAR(squared_heights / count, 0.507, 0.002 + 1.5 / count) << count;
    }
}

TEST(Radiosity, AFloorUnderAUniformSkyShowsTheSkysColour) {
    const std::string sky = "background { rgb <0.8, 0.4, 0.2> }";
    const double grey = 0.297 * 0.8 + 0.589 * 0.4 + 0.114 * 0.2;

    EXPECT_THAT(look_at_floor(radiosity("") + sky + ground), Is_Colour(0.8, 0.4, 0.2));
    EXPECT_THAT(look_at_floor(radiosity("") + sky + ground, "+UA +FN"), Is_Colour(0.8, 0.4, 0.2));
    EXPECT_THAT(look_at_floor(radiosity("") + sky + ground, "+Q8"), Is_Grey(0.0));
    // The brightest channel, 0.8, is brought down to 0.4 and the others are halved with it, which
    // keeps the hue.
    EXPECT_THAT(look_at_floor(radiosity("max_sample 0.4") + sky + ground), Is_Colour(0.4, 0.2, 0.1));
    EXPECT_THAT(look_at_floor(radiosity("gray_threshold 1 brightness 2") + sky + ground), Is_Grey(2 * grey));

    const std::string layered = R"(plane { y, 0
        texture { pigment { rgb <1, 0, 1> } finish { ambient 0.1 diffuse 0.5 } }
        texture { pigment { rgbt <0, 1, 0, 0.75> } finish { ambient 0 diffuse 1 } } })";
    // The upper layer lets 0.75 of the lower one through and shows 0.25 of its own green. Red is
    // 0.75 * (0.1 + 0.5 * 0.8) = 0.375, green 0.25 * 0.4 = 0.1 and blue 0.75 * (0.1 + 0.5 * 0.2) =
    // 0.15.
    EXPECT_THAT(look_at_floor(radiosity("") + sky + layered),
                Is_Colour(0.75 * (0.1 + 0.5 * 0.8), 0.25 * 0.4, 0.75 * (0.1 + 0.5 * 0.2)));
}

TEST(Radiosity, EachBounceInAClosedGlowingBoxAddsATermOfTheGeometricSeries) {
    const std::string room = "box { -4, 4 hollow pigment { rgb 1 } finish { ambient 0.2 diffuse 0.5 } }";
    for (const int bounces : {1, 2, 3, 5}) {
        const std::string settings = radiosity("count 10 recursion_limit " + std::to_string(bounces));
        // The walls glow with 0.2 and each bounce adds half of the term before: one bounce gives
        // 0.2 + 0.1 = 0.3, and the limit is 0.4. Ten rays are enough because every wall looks the
        // same.
        EXPECT_THAT(look_at_floor(settings + room), Is_Grey(0.4 * (1.0 - std::pow(0.5, bounces + 1)), 2e-3)) << bounces;
    }
}

// A sphere of radius r at distance d and at an angle a from the normal fills (r / d)^2 cos a of a surface's view.
TEST(Radiosity, AGlowingSphereBleedsItsColourByItsFormFactor) {
    // The distance from the origin is 5, so the lamp fills (2.5 / 5)^2 * 4 / 5 = 0.2 of the view
    // there. It is wholly above the floor, as the formula requires.
    const std::string lamp = "sphere { <3, 4, 0>, 2.5 pigment { rgb <1, 0.5, 0> }" + glow + "}";
    const std::string settings = radiosity("count 1600 error_bound 0.001 minimum_reuse 0");
    // Turning scene and camera together must not change the colour, whichever way the floor's
    // normal points.
    for (const std::string turn : {"0", "90 * x", "-90 * x", "<20, 30, 40>"}) {
        const Colour seen = Look("vrotate(<-3, 1, -3>, " + turn + ")", "0",
                                 settings + "union {" + ground + lamp + " rotate " + turn + "}");
        EXPECT_THAT(seen, Is_Colour(0.2, 0.1, 0.0, 0.008)) << turn;
    }
}

TEST(Radiosity, GatherRaysSeeFogAndBumpsOnlyOnRequest) {
    const std::string fog = "fog { distance 1000 rgb 0.5 }" + ground;
    // The camera is about 3 units from the floor, so fog with a distance of 1000 barely tints its
    // own view. Only gather rays that escape into the distance can pick up the fog's 0.5.
    EXPECT_THAT(look_at_floor(radiosity("") + fog), Is_Grey(0.0, 0.01));
    EXPECT_THAT(look_at_floor(radiosity("media on") + fog), Is_Grey(0.5, 0.01));

    // The ramp tilts the normal towards one of the two halves of the sky.
    const std::string ramp = R"(
        sky_sphere { pigment { gradient x color_map { [0.5 rgb x] [0.5 rgb z] } scale 4 translate 2 * x } }
        plane { y, 0 normal { gradient x, 2 translate 0.5 * x })" +
                             matt + "}";
    const Colour flat = look_at_floor(radiosity("count 400") + ramp);
    const Colour tilted = look_at_floor(radiosity("count 400 normal on") + ramp);
    EXPECT_THAT(flat, Is_Colour(0.5, 0.0, 0.5, 0.02));
    EXPECT_GT(std::abs(tilted.red - tilted.blue), 0.2);
    // Each gather ray meets either red or blue, so a tilt moves light from one to the other but
    // keeps the sum.
    EXPECT_NEAR(tilted.red + tilted.blue, 1.0, 1e-4);
}

const std::string corner = "background { rgb 0.8 } box { <1, 0, -9>, <2, 3, 9> pigment { rgb x }" + glow + "}" + ground;

TEST(Radiosity, MostPointsReuseSamplesAndFewerGatherWithoutAlwaysSample) {
    const auto render = [](const std::string& keys) {
        return Render("camera { location <0, 2, -3> look_at 0 }" + radiosity(keys) + corner, "+W60 +H60");
    };
    // Equal start and end sizes allow a single coarse pretrace pass, which leaves most of the
    // sampling to the final picture, where always_sample matters.
    const RunResult eager = render("pretrace_start 0.3 pretrace_end 0.3");
    const RunResult lazy = render("pretrace_start 0.3 pretrace_end 0.3 always_sample off");
    EXPECT_GT(Statistic(eager, "samples reused:"), 4 * Statistic(eager, "samples calculated:"));
    EXPECT_LT(Statistic(lazy, "samples calculated:"), Statistic(eager, "samples calculated:") / 2);
}

TEST(Radiosity, TheSecondEyeReplaysTheIndirectLight) {
    const std::string scene = stereo_edition + "camera { location <0, 2, -3> direction 3 * z right 3 * x up 3 * y " +
                              "stereo_base 0.2 look_at 0 }" + radiosity("count 100") + corner;
    const RunResult cached = Render(scene, "+W40 +H40");
    const RunResult exact = Render(scene, "+W40 +H40 Stereo_Cache=off");
    // If the second eye looked up all its samples again, the two counts would be about equal.
    EXPECT_LT(Statistic(cached, "samples reused:"), 0.75 * Statistic(exact, "samples reused:"));

    // The picture is 80 pixels wide, 40 for each eye, so 5 and 45 are the same place in the two
    // views, as are 20 and 60.
    for (const int x : {5, 20, 45, 60}) {
        const Colour expected = exact.pixel(x, 30);
        EXPECT_THAT(cached.pixel(x, 30), Is_Colour(expected.red, expected.green, expected.blue, 0.03)) << x;
    }
}

TEST(Radiosity, DoesNotCarryOverIntoTheNextFrame) {
    // Only the first frame has radiosity. If its samples lived on, the floor of the second frame
    // would show the white background instead of black.
    const std::string scene = "#if (frame_number = 1)" + radiosity("") + "#end background { rgb 1 }" + ground;
    EXPECT_THAT(look_at_floor(scene, "+KFF2"), Is_Grey(0.0));
}

}  // namespace
}  // namespace corvel::test
