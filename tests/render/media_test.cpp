/*
 * Checks what media, fogs, rainbows and sky layers do to light. The renders are single pixels with
 * a ray along z, so their colours can be set against integrals with known values. The helper slab
 * puts a medium on that ray, and the scattering tests add lights from the side. Where colour
 * cannot tell, the statistics of the render give the number of samples.
 */
#include "math/numeric.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

// One ray along the z axis, from z = -5.
RunResult look(const std::string& scene) {
    return Render("camera { orthographic location -5 * z }" + scene, "+W1 +H1");
}

std::string slab(const std::string& media) {
    // Two units thick along the ray, clear and hollow, so that the medium alone changes what is
    // seen.
    return "box { <-9, -9, -1>, <9, 9, 1> hollow pigment { rgbt 1 } interior { media { " + media + " } } }";
}

const std::string white_sky = "background { rgb 1 }";

TEST(Media, EveryMethodFollowsBeersLaw) {
    for (const std::string method : {"method 1 intervals 40 samples 20, 30", "method 2 intervals 4 samples 20 jitter 1",
                                     "method 3 intervals 2 samples 200"}) {
        EXPECT_THAT(look(white_sky + slab("absorption <0.1, 0.5, 1> " + method)).centre(),
                    Is_Colour(std::exp(-0.2), std::exp(-1.0), std::exp(-2.0)))
            << method;
        // Emission e with absorption a over a length L gives e (1 - exp(-a L)) / a.
        EXPECT_THAT(look(slab("emission 0.4 absorption <0, 0.5, 1> " + method)).centre(),
                    Is_Colour(0.8, 0.8 * (1 - std::exp(-1.0)), 0.4 * (1 - std::exp(-2.0)), 3e-3))
            << method;
        // The two densities multiply to a tent of height 1/2 and area 1/2.
        EXPECT_THAT(look(slab("emission 1 density { planar rotate 90 * x } density { rgb 0.5 } " + method)).centre(),
                    Is_Colour(0.5, 0.5, 0.5, 5e-3))
            << method;
    }
}

TEST(Media, ScatteringFollowsItsPhaseFunction) {
    const double hazy = 0.576655375 * (1 + 9 * std::pow(0.5, 8));
    const std::pair<std::string, double> phases_at_right_angles[] = {
        {"1, 0.1", 1.0},
        {"2, 0.1", hazy},
        {"3, 0.1", 0.495714547},
        {"4, 0.1", 0.799372013},
        {"5, 0.1 eccentricity 0.5", 0.75 / std::pow(1.25, 1.5)}};
    for (const auto& [scattering, phase] : phases_at_right_angles) {
        // The light is so far away that its rays cross the view at a right angle all along the
        // slab, and 2 units of scattering 0.1 give 0.2 times the phase.
        const RunResult run =
            look("light_source { 1e6 * y, 1 }" + slab("scattering { " + scattering + " extinction 0 }"));
        EXPECT_NEAR(run.centre().red, 0.2 * phase, 1e-4) << scattering;
    }
}

TEST(Media, OnlyTheLitPartOfARayScatters) {
    const std::string mist = slab("scattering { 1, 0.1 extinction 0 } method 2 intervals 10 samples 5");
    const std::string beam = ", 1 cylinder radius 0.25 falloff 0.25 tightness 0 point_at ";
    // The beam of radius 0.25 lights 0.5 of the ray. The spotlight sits 0.5 above the ray with a
    // 45 degree cone, so it lights 0.5 to either side, 1 in all. The box in the last case shades
    // the half with z below 0.
    const std::pair<std::string, double> lit_lengths[] = {
        {"light_source { 5 * y" + beam + "0 }", 0.5},
        {"light_source { 5 * y" + beam + "9 * y }", 0.0},
        {"light_source { <0, 5, 3>" + beam + "3 * z }", 0.0},
        {"light_source { 0.5 * y, 1 spotlight radius 45 falloff 45 tightness 0 point_at 0 }", 1.0},
        {"light_source { 5 * y, 1 media_interaction off }", 0.0},
        {"light_source { 5 * y, 1 } box { <-1, 2, -9>, <1, 3, 0> }", 1.0},
    };
    for (const auto& [lights, length] : lit_lengths)
        EXPECT_NEAR(look(lights + mist).centre().red, 0.1 * length, 1e-3) << lights;

    const std::string group = "light_source { 5 * y, red 1 } light_group { light_source { 5 * y, green 1 }" + mist;
    EXPECT_THAT(look(group + "}").centre(), Is_Colour(0.0, 0.2, 0.0));
    EXPECT_THAT(look(group + "global_lights }").centre(), Is_Colour(0.2, 0.2, 0.0));
}

TEST(Media, TheRatioSharesTheIntervalsAmongLitAndDarkStretches) {
    // The beam lights the middle half of the slab, where the density is 1 - z^2. One sample in the middle of each of
    // n intervals overestimates its integral by 1 / (12 n^2), which tells n.
    const std::pair<std::string, int> lit_intervals[] = {{"", 8},         {"ratio 0.5", 4}, {"ratio 0", 1},
                                                         {"ratio -3", 1}, {"ratio 1", 8},   {"ratio 7", 8}};
    // Ratios beyond 0 and 1 must act as the nearer end does. Even at 1 the lit stretch gets 8 of
    // the 10 intervals, which leaves one for each dark stretch.
    for (const auto& [ratio, count] : lit_intervals) {
        const RunResult run = look("light_source { 5 * y, 1 cylinder radius 0.5 falloff 0.5 tightness 0 point_at 0 }" +
                                   slab("scattering { 1, 1 extinction 0 } density { function { 1 - z * z } }"
                                        "method 2 intervals 10 samples 1 " +
                                        ratio));
        // The density integrates to 1 - 1/12 = 11/12 over the lit unit, and a single interval
        // reads just its middle, 1 = 11/12 + 1/12.
        EXPECT_NEAR(run.centre().red, 11.0 / 12.0 + 1.0 / (12.0 * count * count), 1e-4) << ratio;
    }
}

TEST(Media, EachMethodTakesItsNumberOfSamples) {
    // A variance of 0 is not met here, so method 1 goes on in rounds of three until it has at
    // least 5, which makes 6. In the last case two parts with their middles make 4 pieces, and two
    // more halvings make 16 pieces with 17 ends.
    const std::pair<std::string, int> samples_per_interval[] = {
        {"method 1 samples 3, 3 variance 0", 3},
        {"method 1 samples 3, 5 variance 0", 6},
        {"method 2 samples 3, 5 variance 99", 3},
        {"samples 1 aa_threshold 99", 5},                // two parts: their ends and middles
        {"aa_threshold 99", 13},                         // six parts
        {"samples 1 aa_threshold 1e-9 aa_level 3", 17},  // two parts, each halved twice more
    };
    for (const auto& [sampling, count] : samples_per_interval) {
        const RunResult run = look(slab("emission 1 density { function { (z + 1) / 3 } } " + sampling));
        EXPECT_THAT(run.statistics, testing::ContainsRegex("Media Samples: +" + std::to_string(count) + " "))
            << sampling;
    }
    // Older scenes sample one random place in each of ten intervals.
    const RunResult old = look("#version 3.1;" + slab("emission 1 density { function { (z + 1) / 3 } }"));
    EXPECT_THAT(old.statistics, testing::ContainsRegex("Media Intervals: +10 +Media Samples: +10 "));
    // The exact integral is 2/3. A sample strays at most 0.1 from the middle of its interval,
    // which changes the sum by at most 0.1 / 3 * 2 = 0.067, so the random choice cannot fail the
    // test.
    EXPECT_NEAR(old.centre().red, 2.0 / 3.0, 0.1);
}

TEST(Media, DimsTheLightThatCrossesIt) {
    // The wall is 1 in front of the eye and 11 from the lamp, and the smoke hangs behind the eye,
    // where only the light's path crosses it. In air of 0.1 the eye's stretch gives exp(-0.1), and
    // media_attenuation adds the lamp's 1.1 to make exp(-1.2).
    const std::string wall = "plane { -z, 4 pigment { rgb 1 } finish { ambient 0 diffuse 1 } hollow }";
    const std::string lamp = "light_source { -15 * z, 1 ";
    const std::string smoke = "object { " + slab("absorption 0.5") + " translate -10 * z }";
    EXPECT_NEAR(look(wall + lamp + "}" + smoke).centre().red, std::exp(-1.0), 1e-4);
    for (const std::string air : {"media { absorption 0.1 }", "fog { distance 10 }"}) {
        EXPECT_NEAR(look(wall + lamp + "}" + air).centre().red, std::exp(-0.1), 1e-4) << air;
        EXPECT_NEAR(look(wall + lamp + "media_attenuation on }" + air).centre().red, std::exp(-1.2), 1e-4) << air;
    }
}

TEST(Atmosphere, FogsMatchTheirClosedForms) {
    const std::string wall = "plane { -z, -5 pigment { red 1 } finish { ambient 1 } }";
    // The wall is 10 away, one fog distance. Above its offset a fog of type 2 thins as 1 / (1 +
    // (height / fog_alt) ^ 2), so a ray 2 above it meets 1/5 of the density and keeps exp(-0.2).
    // Where the fog is turned to face along z, half of the ray is in full fog and the other half
    // counts pi / 4 as much.
    const std::pair<std::string, double> transparencies[] = {
        {"", std::exp(-1.0)},
        {"transmit 0.5", 0.5},
        {"fog_type 2 fog_offset 1 fog_alt 1", std::exp(-1.0)},
        {"fog_type 2 fog_offset -2 fog_alt 1", std::exp(-0.2)},
        {"fog_type 2 fog_alt 5 rotate 90 * x", std::exp(-(1 + pi / 4) / 2)},
        {"fog_type 2 up z", std::exp(-0.5)},
        {"fog_type 2 fog_offset -1", 1.0},
        {"fog_type 2 fog_offset -2 fog_alt 1 up 0", std::exp(-0.2)},
    };
    for (const auto& [fog, clear] : transparencies) {
        EXPECT_THAT(look(wall + "fog { distance 10 blue 1 " + fog + " }").centre(), Is_Colour(clear, 0, 1 - clear))
            << fog;
    }
    // Turbulence has no closed form, so the test only asks that clearly more of the wall is seen
    // than through plain fog.
    EXPECT_GT(look(wall + "fog { distance 10 turbulence 0.3 translate 1 up <0.3, 1, 0> }"
                          "camera { location <0.3, 0.7, -5> }")
                  .centre()
                  .red,
              std::exp(-1.0) + 0.005);
}

TEST(Atmosphere, ARainbowLiesAtItsAngleAndFadesAtItsEnds) {
    // The ray passes 42 degrees above the antisolar point, a quarter of the way across the bow.
    const std::string bow =
        "#declare Bow = rainbow { angle 43 width 4 distance 1 direction vrotate(z, 42 * x)"
        "colour_map { [0 rgb 0] [1 rgb 1] } }";
    EXPECT_THAT(look(bow + "rainbow { Bow }").centre(), Is_Colour(0.25, 0.25, 0.25));
    // Moved to 45, the bow begins at 43, beyond the ray at 42.
    EXPECT_THAT(look(bow + "rainbow { Bow angle 45 }").centre(), Is_Colour(0, 0, 0));
    // With up along x the ray lies 90 degrees round the arc. An arc of 170 ends at 85, while one
    // of 200 fades between 80 and 100 and is at half strength there.
    EXPECT_THAT(look(bow + "rainbow { Bow up x arc_angle 170 }").centre(), Is_Colour(0, 0, 0));
    EXPECT_THAT(look(bow + "rainbow { Bow up x arc_angle 200 falloff_angle 160 }").centre(),
                Is_Colour(0.125, 0.125, 0.125));
}

TEST(Atmosphere, SkyLayersShowWhatLiesBehindThem) {
    // Turning the sky by 30 degrees puts the ray at sin 30 = 0.5 of the gradient. The red layer
    // half covers that grey, which gives 0.5 + 0.25 in red and 0.25 elsewhere.
    EXPECT_THAT(look("sky_sphere { pigment { gradient y colour_map { [0 rgb 0] [1 rgb 1] } }"
                     "pigment { rgbt <1, 0, 0, 0.5> } rotate 30 * x }")
                    .centre(),
                Is_Colour(0.75, 0.25, 0.25));
    EXPECT_THAT(look(white_sky + "sky_sphere { pigment { rgbf <1, 0.5, 0, 1> } }").centre(), Is_Colour(1.0, 0.5, 0.0));
}

TEST(Atmosphere, ImpossibleStatementsAreRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"rainbow { direction z arc_angle 361 }", "Illegal arc angle in rainbow"},
        {"rainbow { direction z falloff_angle -1 }", "Illegal falloff angle in rainbow"},
        {"rainbow { direction z arc_angle 10 falloff_angle 20 }", "Arc angle is smaller than falloff angle"},
        {"rainbow { }", "Rainbow's direction vector is zero."},
        {"rainbow { direction z up 0 }", "Rainbow's up vector is zero."},
        {"rainbow { direction -y }", "co-linear."},
        {"sky_sphere { }", "Empty sky_sphere statement."},
    };
    for (const auto& [scene, message] : cases) EXPECT_THAT(Parse(scene), Fails_With(message)) << scene;
    EXPECT_THAT(Parse("fog { 50 }"), Warns("Should use distance keyword."));
}

}  // namespace
}  // namespace corvel::test
