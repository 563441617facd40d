/*
 * Renders small scenes from start to finish and compares what a run leaves behind, its status,
 * message streams, picture and files, with known text and colours. Most tests share one scene and
 * vary only the options, so a difference in the result can be laid to the option under test.
 * Several tests make two or three runs in a fixed order and compare them, because what a run
 * leaves in the engine's state, or writes to a file, matters to the one that follows. Statuses
 * follow one scheme throughout: 0 for success, 1 for a fatal error and 2 for a user's stop.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/benchmark.h"
#include "support/harness.h"
#include "support/paths.h"

namespace corvel::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The red sphere fills the middle of the view and the green plane lies below it, so one centre
// pixel and one pixel low in the picture are enough to tell that both were drawn.
const std::string scene = R"(
    light_source { <0, 0, -10> rgb 1 }
    sphere { z * 4, 1 pigment { rgb <1, 0, 0> } }
    plane { y, -1 pigment { rgb <0, 1, 0> } })";

// The first and third runs have the same input, so any difference between them must come from the
// failed run in the middle.
TEST(Engine, AFatalRunLeavesNoTraceInTheNext) {
    const RunResult first = Render(scene);
    ASSERT_THAT(first, Succeeds());
    EXPECT_GT(first.centre().red, 0.6);
    EXPECT_GT(first.pixel(1, 15).green, 0.1);

    // The union is never closed, so the parse fails only after the version, the global settings
    // and the objects have taken effect. Settings that leaked out of this run would then change
    // the third picture.
    const std::string broken =
        "#version 2.0; global_settings { assumed_gamma 1 max_trace_level 1 }" + scene + "union {";
    EXPECT_EQ(Render(broken + scene, "+A +Q2 -GS +WL0 +Lsomewhere +KFF3 Declare=X=1").status, 1);

    const RunResult third = Render(scene);
    EXPECT_EQ(third.files, first.files);
    EXPECT_EQ(third.render, first.render);
    // The report is compared only up to its memory figure, since what comes after it includes
    // times that differ from run to run. If the marker is absent, find returns npos and the whole
    // report is compared.
    const auto without_times = [](const std::string& report) { return report.substr(0, report.find(" bytes\n")); };
    EXPECT_EQ(without_times(third.statistics), without_times(first.statistics));
}

// Each message must begin with the stage at which the run stopped. The missing include is checked
// through the warning stream instead, where the advice about the library path appears.
TEST(Engine, WhatStopsARunIsNamedWithItsStage) {
    EXPECT_THAT(Render(scene, "+Z"), Fails_With("Command Line Error: Problem with command line or INI file.\n"));
    EXPECT_THAT(Render(scene, "+MV3.6"), Fails_With("INI File Error: Your scene file requires Corvel version 3.6"));
    EXPECT_THAT(Render(scene, "+Inone.kyt"), Fails_With("Scene File Parser Initialization Error: "));
    EXPECT_THAT(Render(scene, "+Onowhere/out"), Fails_With("File Init Error: Cannot open output file."));
    EXPECT_THAT(Render("#include \"none.inc\"").warning, HasSubstr("directory specifed with a +L switch"));
}

TEST(Engine, AStopIsHonouredAtTheNextPixel) {
    // The default picture is 16 pixels wide, so pixel 40 falls in the middle of the third row. The
    // count must be exact, which shows that the stop does not wait for the end of a row.
    const RunResult run = Render({.scene = scene, .front_end = {.abort_at_pixel = 40}});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.pixels_finished, 40);
    EXPECT_THAT(run.render, HasSubstr("\nAborting render...\n"));
    EXPECT_THAT(run.status_line, HasSubstr("\nUser abort.\n"));
}

TEST(Engine, TheCommandLineOverridesTheEnvironmentsIniFile) {
    // The environment belongs to the whole process. The variable has to stay set for both runs and
    // be removed before the checks, or later tests would look for the same INI file.
    setenv("KYTINI", "mine.ini", 1);
    // Width=3 loses to the 16 that the run is given otherwise, while Size=7 has no rival and
    // reaches the scene. Both outcomes together show that the file was read and then overridden.
    const RunResult run = Render("#debug str(Size, 0, 0)" + scene, "", {{"mine.ini", "Width=3\nDeclare=Size=7"}});
    // No files are supplied to this run, so the variable now names a file that does not exist.
    const RunResult missing = Render(scene);
    unsetenv("KYTINI");
    EXPECT_EQ(run.debug, "7");
    EXPECT_EQ(run.width(), 16);
    EXPECT_THAT(missing, Fails_With("Environment Error: Cannot open ini file mine.ini."));
}

TEST(Engine, BoundingCanBeSwitchedOff) {
    EXPECT_THAT(Render(scene, "+MB1 -UV -UL").statistics, HasSubstr("Bounding Box"));
    EXPECT_THAT(Render(scene, "-MB1 -UV -UL").statistics, Not(HasSubstr("Bounding Box")));
}

TEST(Engine, TheTraceLevelHintIsForScenesThatSetNone) {
    // The camera is inside a hollow sphere that reflects everything. No ray can escape, so the
    // trace reaches its limit whatever that limit is, and only the scene's own setting decides
    // whether the hint appears.
    const std::string mirror = "sphere { 0, 5 hollow pigment { rgb 1 } finish { reflection 1 } }";
    EXPECT_THAT(Parse(mirror), Warns("Possible Rendering Error: Maximum trace level reached!"));
    EXPECT_THAT(Parse("global_settings { max_trace_level 5 }" + mirror).warning, Not(HasSubstr("Maximum trace")));
}

TEST(Engine, TheSummaryAndTheStatisticsDescribeTheRun) {
    // Rows 3 to 6 are 4 rows of 10 columns, which gives the 40 pixels and the line count of 4
    // below. Sixteen bits in each of four channels, alpha included, give 64 bits per pixel.
    const RunResult run = Render(scene, "+W10 +H8 +SR3 +ER6 +FN16 +UA +V +GAall.txt");
    EXPECT_THAT(run.render, HasSubstr("  Image resolution 10 by 8 (rows 3 to 6, columns 1 to 10).\n"
                                      "  Output file: scene.png, 64 bpp PNG with alpha\n"
                                      "  Graphic display.....Off\n"));
    EXPECT_THAT(run.render, HasSubstr("  All Streams to console..........On  and file all.txt\n"));
    EXPECT_THAT(run.status_line, HasSubstr("Rendering line    4 of    4"));
    EXPECT_THAT(run.statistics, HasSubstr("Statistics for scene.kyt (Partial Image Rendered), Resolution 10 x 8\n"));
    EXPECT_THAT(run.statistics, HasSubstr("Pixels:              40   Samples:              40   Smpls/Pxl: 1.00\n"));
    // The name is padded to 24 characters, 6 letters and 18 blanks. The counts may vary, so only
    // the widths of their columns are fixed.
    EXPECT_THAT(run.statistics, ContainsRegex("\nSphere {18}[ 0-9]{14}  [ 0-9]{14}  [ 0-9]{5}\\.[0-9]{2}\n"));
    // Rows for shapes and features that the scene does not use must be left out, not printed as
    // zeros.
    EXPECT_THAT(run.statistics, Not(ContainsRegex("Torus|Reflected|photons|Stereo")));
    EXPECT_THAT(run.files.at("all.txt"), HasSubstr(run.statistics));
    EXPECT_THAT(run.files.at("all.txt"), Not(HasSubstr("Reclaiming memory")));
    EXPECT_THAT(Render(scene, "-F"), Warns("Rendering to nothing!"));
}

TEST(Engine, ACreatedIniFileRepeatsTheRender) {
    const std::string sized = "sphere { <clock, 0, 4>, Size pigment { rgb 1 } }";
    // Half of the range from 0 to 4 is 2, so the subset starts at frame 2 and scene2.ppm is the
    // first picture. The scene uses both the clock and Size, so losing either from the written
    // file would change the pictures.
    const RunResult first = Render(sized, "+W9 +A0.1 +KFI0 +KFF4 +SF0.5 Declare=Size=0.7 +GIagain.ini");
    const RunResult second = Render(sized, "again.ini", {{"again.ini", first.files.at("again.ini")}});
    EXPECT_TRUE(first.files.contains("scene2.ppm"));
    // The comparison covers the names and the contents of all the files, the INI file among them.
    EXPECT_EQ(second.files, first.files);
}

TEST(Engine, TheBenchmarkRendersAsWritten) {
    const ScratchFolder folder;
    // Only the scene's folder is missing here, and settings.ini could have been written. The empty
    // folder checked next shows that a failure leaves no half of the pair behind.
    EXPECT_FALSE(Write_Benchmark_Files("nowhere/scene", "settings.ini"));
    EXPECT_TRUE(folder.files().empty());
    ASSERT_TRUE(Write_Benchmark_Files("scene", "settings.ini"));

    // The size comes after the INI file so that it overrides the one written there and keeps the
    // run short.
    const RunResult run = Render(folder.read("scene"), "settings.ini +W6 +H6", folder.files());
    EXPECT_THAT(run, Succeeds());
    EXPECT_THAT(run.render, HasSubstr("(Method 1, Threshold 0.300, Depth 3, Jitter 1.00)"));
    EXPECT_THAT(run.debug, HasSubstr("Vase: ring 24 of 24\nVase: 1764 triangles\n"));
    EXPECT_THAT(run.statistics, ContainsRegex("Number of photons shot: +[1-9]"));
    EXPECT_THAT(run.debug, HasSubstr("DejaVuSans.ttf is not on the library path"));

    // With the font that the program ships, the plinth carries its name.
    const std::string fonts = std::filesystem::path(Console_Program()).parent_path() / "fonts";
    const RunResult lettered = Render(folder.read("scene"), "settings.ini +W6 +H6 +L" + fonts, folder.files());
    EXPECT_THAT(lettered, Succeeds());
    EXPECT_THAT(lettered.debug, Not(HasSubstr("DejaVuSans.ttf")));
    EXPECT_THAT(lettered.statistics, HasSubstr("True Type Font"));
}

TEST(Engine, LongNamesStayWhole) {
    // The folder part alone is 402 characters, yet each component stays at 200, within the usual
    // limit of 255 for a single name. The output option names only a folder, so the file name must
    // come from the scene.
    const std::string folder = std::string(200, 'a') + "/" + std::string(200, 'b') + "/";
    const RunResult run = Render("", "+I" + folder + "deep.kyt +O" + folder, {{folder + "deep.kyt", scene}});
    EXPECT_TRUE(run.files.contains(folder + "deep.ppm"));
}

}  // namespace
}  // namespace corvel::test
