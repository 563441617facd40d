/*
 * Feeds camera and light statements to the parser and checks what they come to mean. A valid
 * camera is rendered inside a box coloured by position and compared with the picture from a second
 * statement that spells out its vectors, so a wrong origin, direction or scale shows as a
 * difference. Statements that make no sense must stop with a given message, and doubtful ones must
 * warn.
 */
#include <cmath>

#include "support/optical_bench.h"

namespace corvel::test {
namespace {

// The walls surround the camera on every side, so each pixel tells where its ray ended, whichever
// way the camera looks.
const std::string room = "box { -7, 7 hollow " + position_texture + "}";

// The stereo version line comes first, and a #version inside the given text takes over from there,
// which is how the old-style cases work.
RunResult view(const std::string& cameras) {
    return Render(stereo_edition + cameras + room, "+W4 +H4 Stereo_Cache=off -UV");
}

// In the current style the order of most keywords does not matter: angle 90 with right 4 * x gives
// a direction of 2 / tan(45) = 2, and a location written after translate z and rotate 90 * y is
// still moved by them, from <0, 1, 0> to <1, 1, 0>. The old style works as it reads: angle 90 uses
// the width known so far, 1.33 / 2 = 0.665, and a second camera statement builds on the first. A
// base given with a screen width is scaled to the window, 6 / 30 * 5 = 1. A cross_eyed before
// stereo_base has no effect, because the base that follows replaces what it negated.
TEST(CameraStatement, ShortFormsEqualTheVectorsTheyStandFor) {
    const std::string old = "#version 3.1; ";
    const std::pair<std::string, std::string> cases[] = {
        {"camera { look_at x }", "camera { direction x right -1.33 * z }"},
        {"camera { right -x look_at x }", "camera { direction x right z }"},
        {"camera { sky x look_at z }", "camera { up x right -1.33 * y }"},
        {"camera { look_at -y }", "camera { direction -y up z }"},
        {"camera { look_at x angle 90 right 4 * x location -x }",
         "camera { location -x direction 2 * x right -4 * z }"},
        {"camera { translate z rotate 90 * y location y }",
         "camera { location <1, 1, 0> direction x right -1.33 * z }"},
        {"camera { orthographic look_at 3 * z }", "camera { orthographic right 3.99 * x up 3 * y }"},
        {"camera { orthographic right x angle look_at 3 * z }", "camera { orthographic right 3 * x up 3 * y }"},
        {"camera { fisheye perspective }", "camera {}"},
        {"#declare C = camera { translate x } camera { C translate y }", "camera { location <1, 1, 0> }"},
        {"#default { camera { translate x } } camera { angle 60 }", "camera { location x angle 60 }"},
        {old + "camera { angle 90 right 4 * x }", old + "camera { direction 0.665 * z right 4 * x }"},
        {old + "camera { translate x location y } camera { translate z }", old + "camera { location <0, 1, 1> }"},
        {old + "camera { cylinder 9 ultra_wide_angle 3 }", old + "camera {}"},
        {"camera { stereo_base 0.5 scale 2 }", "camera { stereo_base 1 direction 2 * z right 2.66 * x up 2 * y }"},
        {"camera { stereo_base 6 screen_width 30 right 5 * x }", "camera { stereo_base 1 right 5 * x }"},
        {"camera { cross_eyed window_distance 2 }",
         "camera { stereo_base -2 * sqrt(2) * 0.0325 direction 2 * z right 2.66 * x up 2 * y }"},
        {"#default { camera { stereo_base 6 screen_width 30 } } camera { right 5 * x }",
         "camera { stereo_base 1 right 5 * x }"},
        {"camera { cross_eyed }", "camera {}"},
        {"camera { cross_eyed stereo_base 1 }", "camera { stereo_base 1 }"},
    };
    for (const auto& [written, meant] : cases) {
        const RunResult run = view(written);
        // Checked apart from the picture, so that a statement that fails to parse is reported as
        // such.
        EXPECT_THAT(run, Succeeds()) << written;
        EXPECT_LT(Largest_Difference(run, view(meant)), 1e-6) << written;
    }
}

TEST(CameraStatement, RejectsWhatMakesNoCamera) {
    // Limits are tried right at the edge: 180 degrees is already too wide, and an angle of 0 is
    // refused for a cylinder.
    const std::pair<std::string, std::string> cases[] = {
        {"camera { angle -1 }", "Negative viewing angle."},
        {"camera { angle 180 }", "Viewing angle has to be smaller than 180 degrees."},
        {"camera { cylinder 5 angle 0 }", "Viewing angle has to be greater than 0"},
        {"camera { spherical angle 90, -1 }", "Negative vertical angle not allowed."},
        {"camera { cylinder 6 }", "Invalid cylinder camera type"},
        {"camera { ultra_wide_angle 3 }", "Invalid ultra wide angle camera type"},
        {"camera { cylinder 2 location 0 fisheye }", "Expected 'cylinder camera modifier'"},
        {"camera { location x look_at x }", "Camera location and look_at point must be different."},
        {"camera { direction 0 }", "must not be zero"},
        {"camera { right 0 look_at x }", "must not be zero"},
        {"camera { blur_samples 0 }", "Illegal number of focal blur samples."},
        {"#declare C = camera {} camera { C angle 30 }", "No matching } in 'camera'"},
        {stereo_edition + "#version 3.1; camera { screen_width 1 }", "not supported in old-style"},
    };
    for (const auto& [scene, message] : cases) EXPECT_THAT(Parse(scene), Fails_With(message)) << scene;

    // Stereo keywords need the unofficial version line, and the number counts as well: 0.1 admits
    // stereo_base but not yet window_distance.
    EXPECT_EQ(Parse("camera { stereo_base 1 }").status, 1);
    EXPECT_EQ(Parse("#version unofficial binovue 0.1; camera { stereo_base 1 }").status, 0);
    EXPECT_EQ(Parse("#version unofficial binovue 0.1; camera { window_distance 1 }").status, 1);

    EXPECT_THAT(Parse("camera { confidence 1 }"), Warns("Illegal confidence value."));
    EXPECT_THAT(Parse("camera { variance 2 }"), Warns("Illegal variance value."));
    EXPECT_THAT(Render("camera { up <0, 1, 1> }"), Warns("Camera vectors are not perpendicular."));
}

TEST(LightStatement, RejectsKeywordsThatDoNotFit) {
    // The first case shows that order matters here: radius is refused because spotlight comes
    // after it, while the light is still a standard one.
    const std::pair<std::string, std::string> cases[] = {
        {"radius 10 spotlight", "Keyword 'radius' cannot be used with standard light source."},
        {"parallel tightness 1", "Keyword 'tightness' cannot be used"},
        {"point_at 0", "Keyword 'point_at' cannot be used"},
        {"area_light x, y, 0, 3", "Area light must have at least 1 point per axis."},
        {"area_light x, y, 1, 5 circular", "Circular area light must have more than 1 point per axis"},
        {"looks_like { sphere { 0, 1 } } looks_like { sphere { 0, 1 } }", "Only one looks_like allowed"},
        {"projected_through { }", "Expected 'object'"},
        {"pigment { rgb 1 }", "No matching } in 'light_source'"},
    };
    for (const auto& [keywords, message] : cases) {
        EXPECT_THAT(Parse("light_source { 0 rgb 1 " + keywords + " }"), Fails_With(message)) << keywords;
    }
    EXPECT_THAT(Parse("light_source { 0 rgb 1 orient area_light x, y, 2, 2 }"),
                Warns("Orient only affects area_light"));
    // Each count fits a 32-bit int, but their product of 4e18 samples does not, so the light has
    // to be refused with an error of its own.
    EXPECT_THAT(Parse("light_source { 0 rgb 1 area_light x, y, 2e9, 2e9 } plane { -z, -1 }"), Fails_With("area light"));
}

}  // namespace
}  // namespace corvel::test
