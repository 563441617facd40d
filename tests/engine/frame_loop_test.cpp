/*
 * Renders tiny animations and checks how frames are numbered, timed, named and added up. The
 * scenes print or branch on frame_number, so the debug stream, the files and the reports show
 * which frame produced what. Frames of one run follow each other in the same engine, so some tests
 * also check that a frame's settings and counts do not reach the next, while the totals still
 * gather them.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string ball = "sphere { z * 4, 1 pigment { rgb 1 } }\n";

TEST(FrameLoop, EachFrameGetsItsNumberAndClock) {
    // Each frame prints its number and clock as one word, so the debug stream lists the frames in
    // the order they were rendered.
    const std::string scene = ball + R"(#debug concat(str(frame_number, 0, 0), "=", str(clock, 0, 2), " "))";
    // The clock runs evenly from the first frame to the last: with 3 frames, frame 2 gets (2 - 1)
    // / (3 - 1) = 0.50. With +KC the span is divided by the number of frames, so 1 to 3 over four
    // frames moves by 0.50 and ends at 2.50. A subset keeps the clock of the full range, and a
    // fractional bound is a share of it: 1 + 0.5 * 10 = 6. A range of one frame keeps the initial
    // clock.
    const std::pair<const char*, const char*> cases[] = {
        {"+K0.3", "0=0.30 "},
        {"+K0.3 +KFI1 +KFF1", "0=0.30 "},
        {"+KFI5 +KFF5 +KI2", "5=2.00 "},
        {"+KFF3", "1=0.00 2=0.50 3=1.00 "},
        {"+KFI0 +KFF3 +KI1 +KF3 +KC", "0=1.00 1=1.50 2=2.00 3=2.50 "},
        {"+KFF11 +SF3 +EF4", "3=0.20 4=0.30 "},
        {"+KFF10 +KC +SF9", "9=0.80 10=0.90 "},
        {"+KFF11 Subset_Start_Frame=0.5 +EF0.7", "6=0.50 7=0.60 8=0.70 "},
    };
    for (const auto& [options, frames] : cases) {
        EXPECT_EQ(Render(scene, std::string("+W1 +H1 ") + options).debug, frames) << options;
    }
}

TEST(FrameLoop, BadRangesAreCaughtBeforeAnyFrame) {
    EXPECT_THAT(Render(ball, "+KFI5 +KFF2"), Fails_With("Final frame 2 is less than Start Frame 5.\n"));
    EXPECT_THAT(Render(ball, "+KFF9 +SF6 +EF5"), Fails_With("due to bad subset specification."));
    // A fixed clock given with an animation is not fatal: the range wins and a warning says so.
    EXPECT_THAT(Render(ball, "+W1 +H1 +KFF2 +K0.5"), Warns("Clock value overridden."));
}

TEST(FrameLoop, FilesAreNumberedAndTheTotalsAddUp) {
    // The names have three digits because the final frame is 100, although only frames 9 to 11 are
    // rendered.
    const RunResult run = Render(ball, "+W4 +H2 +KFF100 +SF9 +EF11");
    for (const char* name : {"scene009.ppm", "scene010.ppm", "scene011.ppm"})
        EXPECT_TRUE(run.files.contains(name)) << name;
    EXPECT_THAT(run.render, HasSubstr("so far, Rendering frame 10, going to 11."));

    const std::size_t totals = run.statistics.find("Total Statistics for scene.kyt, Resolution 4 x 2");
    ASSERT_NE(totals, std::string::npos);
    // Each frame has 4 * 2 = 8 pixels. A frame's report that showed 16 or 24 would be carrying
    // counts over from earlier frames.
    EXPECT_THAT(run.statistics.substr(0, totals), Not(testing::ContainsRegex("Pixels: +(16|24) ")));
    EXPECT_THAT(run.statistics.substr(totals), testing::ContainsRegex("Pixels: +24 "));
}

TEST(FrameLoop, OneFramesSceneLeavesNoTraceInTheNext) {
    // Frame 1 changes the language version and the global settings. Frame 2 prints the version it
    // starts with, then turns on stereo, which doubles the width from 4 to 8.
    const std::string scene = R"(
        #if (frame_number = 1)
            #version 3.1;
            global_settings { assumed_gamma 1 hf_gray_16 on }
        #else
            #debug str(version, 0, 1)
            #version unofficial binovue 0.2;
            camera { stereo_base 0.2 }
        #end
        background { rgb 0.25 })" +
                              ball;
    const RunResult both = Render(scene, "+W4 +H4 +KFF2");
    // Frame 2 rendered alone is the reference, as no frame came before it.
    const RunResult second = Render(scene, "+W4 +H4 +KFF2 +SF2");
    ASSERT_THAT(both, Succeeds());
    EXPECT_EQ(both.debug, "3.5");
    EXPECT_EQ(both.width(), 8);
    EXPECT_EQ(both.files.at("scene2.ppm"), second.files.at("scene2.ppm"));
}

TEST(FrameLoop, EachFrameReportsItsOwnDepthAndCacheAndTheTotalsThoseOfAll) {
    const std::string scene = R"(
        #version unofficial binovue 0.2;
        global_settings { max_trace_level 3 }
        #if (frame_number = 2)
            camera { stereo_base 0.2 }
        #end
        sphere { 0, 5 hollow pigment { rgb 1 } finish { reflection (frame_number = 2) } })";
    const std::string reports = Render(scene, "+W4 +H2 +KFF3").statistics;
    std::vector<std::string> seen;
    // Each report runs from one marker to the next. The last has no successor, so next is npos,
    // and a cache row found anywhere after the marker still counts as its own. The marker is 11
    // characters long, hence the offset below.
    for (std::size_t at = reports.find("Max Level: "); at != std::string::npos;) {
        const std::size_t next = reports.find("Max Level: ", at + 1);
        const bool cached = reports.find("Stereo Cache", at) < next;
        seen.push_back(reports.substr(at + 11, 3) + (cached ? " cached" : ""));
        at = next;
    }
    // Only frame 2 reflects and uses the cache. Frame 3 must drop back to level 1, and the last
    // entry, the totals, must keep the deepest level and the cache row.
    EXPECT_THAT(seen, testing::ElementsAre("1/3", "3/3 cached", "1/3", "3/3 cached"));
}

}  // namespace
}  // namespace corvel::test
