/*
 * Checks how a frame is set up from render options, a header file and the scene text, and how
 * settings outside their limits are corrected or refused. Most tests render or parse a scene and
 * look at the printed text, the messages or a pixel. The `ParsedSettings` tests call the parser
 * directly instead and then read the globals it leaves behind, such as `global_settings` and
 * `options`.
 */
#include "language/scene_parser.h"

#include "geometry/intersection.h"
#include "language/scene_cases.h"
#include "options/render_options.h"
#include "scene/frame.h"
#include "scene/global_settings.h"
#include "surface/noise.h"

namespace corvel::test {
namespace {

// The order is option, header, scene: A = 2 must exist when the header computes B = 2 * 3, and B
// when the scene prints it.
TEST(SceneParser, OptionsDeclareIdentifiersBeforeTheHeaderIsRead) {
    const RunResult run =
        Render("#debug str(B, 0, 0)", "Declare=A=2 Include_Header=first.inc", {{"first.inc", "#declare B = A * 3;"}});
    EXPECT_EQ(run.debug, "6");
    EXPECT_THAT(Render("", "Include_Header=none.inc"), Fails_With("Cannot open include header file none.inc."));
    EXPECT_THAT(Render("", "+Inone.kyt"), Fails_With("Cannot open input file."));
}

// The scene prints its state first and changes it afterwards, so anything carried over would show
// in the second frame: version 3.1, a defined A, or a length of 1 once the two bytes are read as
// one utf8 character.
TEST(SceneParser, EveryFrameStartsAfresh) {
    const RunResult run = Render(
        "#debug concat(str(version, 0, 1), str(defined(A), 2, 0), str(seed(1), 2, 0), str(strlen(\"\xc3\xa9\"), 2, 0), "
        "\";\") #declare A = 1; #version 3.1; global_settings { charset utf8 }",
        "+W1 +H1 +KFF2");
    EXPECT_EQ(run.debug, "3.5 0 0 2;3.5 0 0 2;");
}

TEST(SceneParser, Warnings) {
    // The messages quote the value in different ways: max_trace_level is reported as written, 300,
    // while the -3 waves are reported as 0.
    Expect_Warnings({
        {"", "No objects in scene."},
        {"camera {} camera {}", "More than one camera in scene."},
        {Repeated("sky_sphere { pigment { rgb 1 } } ", 2), "Only one sky-sphere allowed"},
        {"max_trace_level 3", "Future versions may not support 'max_trace_level' outside global_settings."},
        {"#version 3.0; max_intersections 3", "'max_intersections' should be in 'global_settings{...}' statement."},
        {"global_settings { max_trace_level 300 }", "Maximum max_trace_level is 256 but 300 was specified."},
        {"global_settings { number_of_waves -3 }", "Number_Of_Waves = 0. Changed to 1."},
        {"global_settings { photons { load_file \"a\" save_file \"b\" gather 0, 0 } }", "Now switching to save mode."},
        {"global_settings { photons { expand_thresholds 1, -1 } }", "The second parameter of expand_thresholds"},
    });
    // These depend on render switches as well as on the scene, which the table above has no room
    // for.
    EXPECT_THAT(Render("background { rgb 1 }", "+UA +FT"), Warns("background color will only be visible"));
    EXPECT_THAT(Render("global_settings { photons {} }", "+Q8"), Warns("photons remain disabled"));
    EXPECT_THAT(Render("global_settings { radiosity {} }", "+Q8"), Warns("radiosity{}-block will automatically"));
}

TEST(SceneParser, SettingsAreChecked) {
    const auto radiosity = [](const std::string& keys) { return "global_settings { radiosity { " + keys + " } }"; };
    const auto photons = [](const std::string& keys) { return "global_settings { photons { " + keys + " } }"; };
    // Several values lie one step past the limit: 1601 against 1600, 21 against 20 and 0 against
    // 1.
    Expect_Errors({
        {"global_settings { noise_generator 4 }", "must be 1, 2, or 3."},
        {"global_settings { charset box }", "Expected 'charset type'"},
        {"global_settings { count 1 }", "No matching } in 'global_settings'"},
        {radiosity("count 1601"), "Radiosity count can not be more than 1600."},
        {radiosity("error_bound mod(1, 0)"), "Radiosity error bound must be a positive number."},
        {radiosity("nearest_count 21"), "Radiosity nearest count must be a value from 1 to 20."},
        {radiosity("recursion_limit 0"), "Radiosity recursion limit must be in the range 1 to 20."},
        {photons("gather 30, 20"), "min_gather_count must be less than max_gather_count."},
        {photons("media 1, 0"), "media spacing factor must be greater than zero."},
        {"#default { texture { checker texture {} texture {} } }", "Default texture cannot be material map or tiles."},
    });
}

// The second default block must add to the first, giving <1, 0.5, 0> * 0.5 = <0.5, 0.25, 0>. The
// empty `camera {}` has to take the default location, or the sphere at height 100 would not be in
// the centre. The last `#default` comes after the sphere and must not recolour it.
TEST(SceneParser, DefaultsApplyToLaterStatements) {
    const RunResult run = Render(
        "#default { pigment { rgb <1, 0.5, 0> } } default { finish { ambient 0.5 } camera { location 100 * y } } "
        "camera {} sphere { <0, 100, 5>, 2 } #default { pigment { rgb z } }");
    EXPECT_THAT(run.centre(), Is_Colour(0.5, 0.25, 0.0));
}

// Runs the parser on one `global_settings` block and leaves the results in the globals for the
// test to read. They stay valid until the destructor destroys the frame and frees the noise
// tables.
class ParsedSettings : public EngineTest {
protected:
    ~ParsedSettings() override {
        Destroy_Frame();
        Free_Noise_Tables();
    }

    void parse(const std::string& keys) {
        folder.write("scene.kyt", "global_settings { " + keys + " }");
        options.input_file_name = "scene";
        Initialize_Noise();
        Parse_Scene_Frame();
    }
};

// Values that are too low are raised, 0 to 1 and -5 to 2, not refused. The second parse names
// neither the intersections nor the earlier gamma, so it also shows that the capacity goes back to
// 64 and that gamma correction is switched off again.
TEST_F(ParsedSettings, AreHeldWithinTheirLimits) {
    parse("max_trace_level 0 max_intersections -5 number_of_waves 30 assumed_gamma 1.1");
    EXPECT_EQ(global_settings.max_trace_level, 1);
    EXPECT_EQ(intersection_stacks.capacity, 2U);
    EXPECT_EQ(Wave_Sources().size(), 30U);
    EXPECT_TRUE(options.gamma_correct);
    EXPECT_FLOAT_EQ(options.gamma_exponent, 0.5F);

    parse("assumed_gamma 2.25");
    EXPECT_FALSE(options.gamma_correct);
    EXPECT_EQ(intersection_stacks.capacity, 64U);
}

// The comma right after `radius` skips the first value, which stays at -1, and 2 becomes its
// multiplier. The third value is the media radius, whose own multiplier is left out and stays at
// 1.
TEST_F(ParsedSettings, PhotonKeysTakeOptionalValues) {
    parse("photons { radius , 2, 0.25 media 7 gather 5, 9 }");
    const PhotonSettings& photons = global_settings.photons;
    EXPECT_TRUE(photons.enabled);
    EXPECT_EQ(photons.surface_radius.radius, -1.0);
    EXPECT_EQ(photons.surface_radius.multiplier, 2.0);
    EXPECT_EQ(photons.media_radius.radius, 0.25);
    EXPECT_EQ(photons.media_radius.multiplier, 1.0);
    EXPECT_EQ(photons.media_max_steps, 7);
    EXPECT_EQ(photons.max_gather_count, 9);
}

}  // namespace
}  // namespace corvel::test
