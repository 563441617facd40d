#include "support/optical_bench.h"

namespace corvel::test {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

// A wall that faces the camera, lit by nothing but the background.
std::string wall(const std::string& keys, const std::string& background = "<0.75, 0.5, 0.25>") {
    return "global_settings { radiosity { " + keys + " } } background { rgb " + background + " } plane { -z, -5" +
           matt + "}";
}

// Reaches the whole of the wall.
const std::string red_sample = "C1\t0\t0\t5\t7f7f00\t0.2500\t0.0000\t0.0000\t1e+002\t100\t7f7f00";

RunResult load(const std::string& cache) {
    return Render(wall(R"(load_file "in.rca" nearest_count 1)"), "", {{"in.rca", cache}});
}

TEST(RadiosityCache, ASavedFileLightsALaterRender) {
    const RunResult first = Render(wall(R"(save_file "light.rca")"), "", {{"light.rca", "stale"}});
    EXPECT_THAT(first.files.at("light.rca"),
                testing::MatchesRegex("(C1\t[-.0-9e]+\t[-.0-9e]+\t5\t7f7f00\t0.7500\t0.5000\t0.2500\t[.0-9]+\t[.0-9]+\t"
                                      "[0-9a-f]{6}\n)+"));
    EXPECT_THAT(first.files, testing::ElementsAre(Key("light.rca"), Key("scene.kyt"), Key("scene.ppm")));

    const RunResult second = Render(wall(R"(load_file "light.rca" nearest_count 1)", "0"), "", first.files);
    EXPECT_THAT(second.status_line, ContainsRegex("Reloaded [0-9]+ values from radiosity cache file."));
    EXPECT_THAT(second.centre(), Is_Colour(0.75, 0.5, 0.25));
}

TEST(RadiosityCache, GivesBrightnessAndSparesThePretrace) {
    const RunResult run = load("; a comment\r\nB2\r\nP\r\n" + red_sample);
    EXPECT_THAT(run.centre(), Is_Colour(0.5, 0, 0));
    EXPECT_EQ(run.pixels_finished, 16 * 16);
}

TEST(RadiosityCache, SkipsDamagedLines) {
    const std::string damaged =
        "C1 0 0 5 7f7f00 1 1 1 0 1 7f7f00\n"
        "C1 0 0 5 7f7f00 1 1 1 1 -1 7f7f00\n"
        "C1 0 0 5 7f7f00 1 1 1 1e39 1 7f7f00\n"
        "C1 nan 0 5 7f7f00 1 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7f00 inf 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7f7f 1 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7fzz 1 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7f00 1 1 1 1 1 7f7\n"
        "Bnan\nC\n\n";
    EXPECT_THAT(load(damaged).status_line, HasSubstr("Unable to read any values from the radiosity cache file."));

    const std::string useless = "C1 -1e300 1e300 0 7f7f00 1 1 1 1e-30 1 7f7f00\nC-7 0 0 5 7f7f00 1 1 1 9 9 7f7f00\n";
    const RunResult run = load(damaged + useless + "C1" + std::string(200, ' ') + red_sample.substr(2));
    EXPECT_THAT(run.status_line, HasSubstr("Reloaded 3 values"));
    EXPECT_THAT(run.centre(), Is_Colour(0.25, 0, 0));
}

TEST(RadiosityCache, AStoppedRenderGoesOnWithItsSamples) {
    const int pretraced = 8 * 8;
    RunResult stopped = Render({.scene = wall("brightness 0.5"), .front_end = {.abort_at_pixel = pretraced + 100}});
    ASSERT_EQ(stopped.status, 2);
    EXPECT_THAT(stopped.files.at("scene.rca"), HasSubstr("\nB0.5\nP\n"));

    stopped.files["scene.rca"] += "C1\t0.3";
    const RunResult again =
        Render({.scene = wall("", "0"), .options = "+C", .files = stopped.files, .front_end = {.abort_at_pixel = 1}});
    EXPECT_THAT(again.files.at("scene.rca"), testing::StartsWith(stopped.files["scene.rca"] + "\n"));

    const RunResult continued = Render(wall("nearest_count 1", "0"), "+C", stopped.files);
    EXPECT_THAT(continued.pixel(8, 15), Is_Colour(0.375, 0.25, 0.125));
    EXPECT_LT(continued.pixels_finished, 16 * 12);
    EXPECT_THAT(continued.files, Not(Contains(Key("scene.rca"))));

    EXPECT_THAT(Render(wall("", "0"), "", stopped.files).centre(), Is_Grey(0.0)) << "a fresh render ignores them";
}

TEST(RadiosityCache, TheContinuationFileStepsAsideForTheScenesOwn) {
    const RunResult loaded =
        Render(wall(R"(load_file "./scene.rca" nearest_count 1)"), "", {{"scene.rca", red_sample}});
    EXPECT_EQ(loaded.files.at("scene.rca"), red_sample);

    const RunResult stopped = Render({.scene = wall(R"(save_file "scene.rca")"), .front_end = {.abort_at_pixel = 100}});
    EXPECT_THAT(stopped.files.at("scene.rca"), Not(HasSubstr("P")));
    EXPECT_THAT(stopped.files.at("scene-continue.rca"), HasSubstr("P"));
}

TEST(RadiosityCache, NoFailureCostsAnExistingFile) {
    const std::string scene = wall(R"(save_file "light.rca")");
    const Files files{{"light.rca", red_sample}, {"scene.rca", red_sample}};

    const RunResult unparsed = Render(scene + " sphere {", "", files);
    EXPECT_EQ(unparsed.status, 1);
    EXPECT_THAT(unparsed.files, testing::IsSupersetOf(files));

    const RunResult unwritten = Render(scene, "+Omissing/picture.ppm", files);
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.files.at("light.rca"), red_sample);

    const auto no_caches = [](const std::string&, FileKind kind) { return kind != FileKind::Cache; };
    const RunResult refused = Render({.scene = scene, .files = files, .front_end = {.allow_write = no_caches}});
    EXPECT_THAT(refused, Warns("Could not save radiosity cache file (light.rca)"));
    EXPECT_THAT(refused.files, testing::IsSupersetOf(files));
}

}  // namespace
}  // namespace corvel::test
