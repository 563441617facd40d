/*
 * Checks the time record of a render, written as a table or an image. Each test renders a small
 * scene with command line options and compares the files or warnings that come back, with the
 * fixed charge for a pixel making the times exact.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

// The harness charges half a microsecond for every pixel.
const std::string scene = "sphere { z * 4, 1 pigment { rgb 1 } }";

TEST(Histogram, ATableSumsTheTimeOfEachCellOfOneFrame) {
    const RunResult run = Render(scene, "+W8 +H8 +ER6 +HTC +HS2.2 +KFF2");
    // A cell is 4 by 4 pixels, so a full one costs 16 * 0.5 = 8. Ending at row 6 leaves the lower
    // cells 8 pixels, hence 4. Adding up both frames would double the numbers.
    EXPECT_EQ(run.files.at("histgram.csv"), "0000000008, 0000000008\n0000000004, 0000000004\n");
}

TEST(Histogram, AnImageShowsTheSlowestCellWhiteOnAGridThatDoesNotDivideThePicture) {
    // The grid is fitted to three cells, of 4, 4 and 3 pixels, and only the last is traced.
    const RunResult run = Render(scene, "+W11 +H1 +SC9 +HTT +HS4.1 +HNtime.tga +UA");
    ASSERT_THAT(run, Succeeds());
    constexpr std::size_t header = 18;
    const std::string pixels = run.files.at("time.tga").substr(header);
    ASSERT_GE(pixels.size(), 33U);
    for (std::size_t x = 0; x < 11; ++x) {
        // TGA stores blue, green, red.
        const auto red = static_cast<unsigned char>(pixels[3 * x + 2]);
        EXPECT_EQ(red, x < 8 ? 0 : 255) << x;
    }
}

TEST(Histogram, AFileThatCannotBeMadeDoesNotDisturbTheNextFrame) {
    const RunResult run = Render(scene, "+W4 +H4 +HTN +HNnowhere/time.png +KFF2");
    EXPECT_THAT(run, Warns("Cannot open file nowhere/time.png for histogram output."));
    EXPECT_EQ(run.files.at("scene2.ppm"), run.files.at("scene1.ppm"));
    EXPECT_EQ(Render(scene, "+HTX").files.size(), 2U);
}

TEST(Histogram, AFrameThatTracedNothingIsBlack) {
    const RunResult run = Render(scene, "+W2 +H1 +C +HTP +HNtime.pgm", Render(scene, "+W2 +H1").files);
    EXPECT_EQ(run.files.at("time.pgm"), "P5\n2 1\n65535\n" + std::string(4, '\0'));
}

}  // namespace
}  // namespace corvel::test
