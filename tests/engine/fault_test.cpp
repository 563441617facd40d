// Runs that meet an exhausted memory, a full disk or a stop in the middle of their work.
#include <chrono>
#include <filesystem>

#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Camera and light for the scenes below, which add their own objects and settings to it.
const std::string stage = R"(
    camera { location <0, 1, -4> look_at 0 }
    light_source { <-5, 9, -9> rgb 1 })";

// A clean run counts its allocations, then the same scene is rendered again with one chosen
// allocation failing each time. The options must be the same in both, or the count would not
// describe the later runs.
TEST(Faults, RunningOutOfMemoryAnywhereEndsInTheMessageAndLeavesNothing) {
    // Macros, arrays, strings, loops, nested shapes, textures and media are all used, so the
    // failing allocations fall in many different parts of the parser and the renderer.
    const std::string scene = stage + R"(
        #macro Ring(R) torus { R, 0.1 pigment { checker rgb 1, rgb <1, 0, 0> } } #end
        #declare Things = array[3] { "a", "bb", "ccc" };
        #declare Shape = union { Ring(1) Ring(2) sphere { 0, 0.5 texture { pigment { granite colour_map {
            [0 rgb 0] [1 rgb 1] } } normal { bumps 0.3 } } } };
        difference { object { Shape } box { <0, -1, -3>, 3 } }
        #declare I = 0; #while (I < 3) #debug concat(Things[I], str(I, 0, 0)) sphere { x * I, 0.2 } #declare I = I + 1; #end
        plane { y, -1 pigment { rgb 1 } finish { reflection 0.2 } }
        box { -1, 1 hollow pigment { rgbt 1 } interior { media { scattering { 1, 0.2 } } } translate z * 3 })";
    const RunResult clean = Render(scene, "+W8 +H8");
    ASSERT_THAT(clean, Succeeds());
    // With more than 100 allocations, the first 40 points certainly lie within the run. A point
    // beyond the last allocation would never fail, and the run would succeed.
    ASSERT_GT(clean.allocations, 100U);

    // Every point of the first allocations, where the engine sets itself up, then points spread over the run.
    std::vector<std::size_t> points;
    for (std::size_t point = 1; point <= 40; ++point) points.push_back(point);
    // Dividing by 61 keeps the last step below the total. With 6100 allocations the points are
    // 100, 200 and so on up to 6000.
    for (std::size_t step = 1; step <= 60; ++step) points.push_back(clean.allocations * step / 61);
    for (const std::size_t point : points) {
        const RunResult run =
            Render({.scene = scene, .options = "+W8 +H8", .front_end = {.failing_allocation = point}});
        EXPECT_THAT(run, Fails_With("Out of memory.")) << "allocation " << point << " of " << clean.allocations;
        // HasFailure stays true once a check has failed in this test, so leaving here reports the
        // first bad point instead of repeating the same fault for the rest.
        if (HasFailure()) break;
    }
}

TEST(Faults, AStopIsHonouredInEachLongPhase) {
    // The stop is requested when stopped_in appears on the status line, and next_phase is text
    // that must not follow it. A phase that ignored the stop would run to its end and let that
    // text through.
    struct Case {
        const char* phase;
        std::string scene;
        const char* stopped_in;
        const char* next_phase;
    };
    // The counts are large so that each phase still has much work left when the stop arrives. In
    // the last case the two texts differ only after the word Rendering: the dots announce the
    // stage, while a line number would mean that the main trace had begun.
    const Case cases[] = {
        {"parse loop", "#declare I = 0; #while (I < 1e8) #declare I = I + 1; #end", "Parsing...",
         "Creating bounding slabs"},
        {"tree build",
         stage +
             "#declare I = 0; #while (I < 30000) sphere { <mod(I, 100), div(I, 100), 5> 0.3 } #declare I = I + 1; #end",
         "Creating bounding slabs", "Rendering..."},
        {"photons", stage + R"(
            global_settings { photons { count 2000000 } }
            plane { y, -1 pigment { rgb 1 } }
            sphere { 0, 1 pigment { rgbf 1 } interior { ior 1.5 } photons { target refraction on } })",
         "Building Photon Maps", "Rendering..."},
        {"pretrace", stage + R"(
            global_settings { radiosity { count 500 pretrace_start 0.08 pretrace_end 0.004 } }
            box { -3, 3 inverse pigment { rgb 0.8 } } sphere { 0, 1 pigment { rgb 1 } })",
         "Rendering...", "Rendering line"},
    };
    for (const Case& c : cases) {
        const RunResult run =
            Render({.scene = c.scene, .options = "+W320 +H240", .front_end = {.abort_at_status = c.stopped_in}});
        EXPECT_EQ(run.status, 2) << c.phase << "\n" << run.fatal;
        EXPECT_THAT(run.status_line, HasSubstr(c.stopped_in)) << c.phase;
        EXPECT_THAT(run.status_line, Not(HasSubstr(c.next_phase))) << c.phase;
        EXPECT_THAT(run.status_line, HasSubstr("User abort.")) << c.phase;
        // No pixel may be finished, since each of these phases comes before the main trace.
        EXPECT_EQ(run.pixels_finished, 0) << c.phase;
    }
}

// A ray that has been let into a slow shape gets the stop long before it would have finished.
TEST(Faults, AStopReachesARayInsideASlowShape) {
    // Extreme gradients, accuracies and subdivision make a single intersection test very long in
    // each of these shapes.
    const std::string shapes[] = {
        "isosurface { function { sin(x * 1000) * sin(y * 1000) - z } max_gradient 1e9 accuracy 1e-9 }",
        "julia_fractal { <-0.08, 0, -0.8, -0.03> quaternion sqr max_iteration 4 precision 1e9 }",
        "parametric { function { u } function { v } function { sin(u * v * 1e6) } <-1, -1>, <1, 1>"
        " contained_by { box { -1, 1 } } max_gradient 1e12 accuracy 1e-9 }",
        "bicubic_patch { type 0 flatness 0 u_steps 30 v_steps 30 <0, 0, 0>, <1, 0, 1>, <2, 0, 0>, <3, 0, 0>,"
        " <0, 1, 0>, <1, 1, 1>, <2, 1, 1>, <3, 1, 0>, <0, 2, 0>, <1, 2, 1>, <2, 2, 0>, <3, 2, 0>, <0, 3, 0>,"
        " <1, 3, 0>, <2, 3, 0>, <3, 3, 1> translate <-1.5, -1.5, 0> }",
    };
    for (const std::string& shape : shapes) {
        const auto start = std::chrono::steady_clock::now();
        // The picture is one pixel, so there is no next pixel at which the stop could be noticed,
        // and it has to be seen inside the intersection test. Three polls are let through first,
        // so that the stop does not come at the very start of the stage.
        const RunResult run = Render({.scene = stage + shape,
                                      .options = "+W1 +H1 -J",
                                      .front_end = {.abort_at_status = "Rendering...", .polls_before_abort = 3}});
        // The steady clock is not moved by changes to the system time. The measured span covers
        // the whole run, parsing included, so the one second allowed below is for more than the
        // ray.
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.status, 2) << shape << "\n" << run.fatal;
        EXPECT_EQ(run.pixels_finished, 0) << shape;
        EXPECT_LT(taken.count(), 1.0) << shape;
    }
}

// The picture and the user's own files are fatal errors (tested with them); losing a file that only saves work for a
// later run costs no picture, so the run goes on and says what was lost.
TEST(Faults, AFullDiskLosesNoFileUnannounced) {
    // On Linux this device can be opened, but writing to it reports that no space is left. Other
    // systems may lack it, and the test is then skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "There is no device that is always full.";
    // The ball is a photon target, so the case that sets a photon count has a map to save.
    const std::string ball = "sphere { 0, 1 pigment { rgbf 1 } interior { ior 1.5 } photons { target refraction on } }";
    struct Case {
        std::string scene;
        std::string options;
        const char* warning;
    };
    // Each case sends one side file to the full device and names the warning that must result,
    // whether the path comes from an option or from the scene.
    const Case cases[] = {
        {ball, "+HTC +HN/dev/full", "Cannot open file /dev/full for histogram output."},
        {ball, "+GI/dev/full", "Error opening .INI output file '/dev/full' - no file written."},
        {R"(global_settings { radiosity { save_file "/dev/full" } } box { -5, 5 inverse pigment { rgb 1 } })" + ball,
         "", "Could not save radiosity cache file (/dev/full)"},
        {R"(global_settings { photons { count 100 save_file "/dev/full" } } plane { y, -1 pigment { rgb 1 } })" + ball,
         "", "Could not save photon map."},
    };
    for (const Case& c : cases) {
        const RunResult run = Render(stage + c.scene, c.options);
        EXPECT_THAT(run, Warns(c.warning)) << c.options << c.scene << "\n" << run.fatal;
        // A full height of 16 shows that the picture was still completed after the loss.
        EXPECT_EQ(run.height(), 16) << c.options << c.scene;
    }
}

}  // namespace
}  // namespace corvel::test
