/*
 * Renders tiny pictures whose pixel values can be worked out by hand, and so checks which samples
 * are taken, how they are weighted and which rows and columns reach the display and the file. The
 * antialiasing tests place a white box against a black background and compare a pixel's grey with
 * the share of white samples. The Rows tests cover partial windows, continued renders, field
 * rendering and alpha. Jitter is switched off where exact values matter and is tested separately,
 * first through pictures and then through its table.
 */
#include <algorithm>
#include <vector>

#include "render/jitter.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

using testing::ElementsAre;

// With +W4 +H4 a pixel is one unit square, and (0, 0) is the picture's upper left corner.
const std::string flat_view = "camera { orthographic location <2, -2, -5> right 4 * x up 4 * y }";

std::string white_box(const std::string& corner, const std::string& opposite) {
    return "box { <" + corner + ", 0>, <" + opposite + ", 1> pigment { rgb 1 }" + glow + "}";
}

TEST(Antialiasing, AnEdgePixelIsTheMeanOfItsSamples) {
    // The white begins 0.4 into column 1.
    const std::string scene = flat_view + white_box("1.4, -9", "9, 9");
    const struct {
        std::string options;
        double level;
    } cases[] = {
        {"-A", 1.0},
        {"+A +R1", 1.0},
        {"+A +R2", 3.0 / 5},  // the centre counts as well
        {"+A +R3", 6.0 / 9},
        {"+A +R5", 15.0 / 25},
        {"+A Antialias_Threshold=3 +R3", 6.0 / 9},  // a difference equal to the threshold is
                                                    // enough
        {"+A Antialias_Threshold=3.1 +R3", 1.0},
        {"+A +AM2 +R1", 0.75},
        {"+A +AM2 +R3", 4.5 / 8},
        {"+A Antialias_Threshold=3.1 +AM2 +R3", 0.5},
    };
    // With +R2 the samples lie at 1.25 and 1.75, so two of four are white, and the centre makes it
    // 3/5. Method 2 weights a grid that includes the pixel's borders: +R3 has 8 steps, with white
    // from the fourth onwards, and the last column counts half, giving 4.5/8. Black and white
    // differ by 3, one for each colour channel.
    for (const auto& [options, level] : cases) {
        const RunResult run = Render(scene, "+W4 +H4 -J " + options);
        EXPECT_THAT(run.pixel(1, 2), Is_Grey(level)) << options;
        EXPECT_THAT(run.pixel(2, 2), Is_Grey(1)) << options;
    }
}

TEST(Antialiasing, MethodOneGoesBackToTheNeighboursBeforeTheyAreWritten) {
    // The centres of the top row and left column are black, but a third of their nine samples are
    // white, 255 / 3 = 85. The contrast shows only when the next pixel down or to the right is
    // traced, so finished pixels must be held back until then.
    const RunResult run = Render(flat_view + white_box("0.7, -9", "9, -0.7"), "+W4 +H4 +A -J");
    const std::vector<int> reds = Reds_In_File(run, 4, 4);
    EXPECT_NEAR(reds.at(2), 85, 1);      // above the box
    EXPECT_NEAR(reds.at(2 * 4), 85, 1);  // left of it
}

TEST(Antialiasing, MethodTwoTracesNoSampleTwice) {
    // 4 by 4 pixels share 5 by 5 corners. A threshold of 0 forces subdivision even of an even
    // picture, and +R2 makes 4 steps per pixel: 4 * 4 + 1 = 17 samples a side.
    EXPECT_EQ(Statistic(Render(flat_view, "+W4 +H4 +A +AM2 +R4"), "Samples:"), 5 * 5);
    EXPECT_EQ(Statistic(Render(flat_view, "+W4 +H4 +A0.0 +AM2 +R2"), "Samples:"), 17 * 17);
}

TEST(Antialiasing, JitterScattersSamplesWithinTheirCellsAndRepeatsInTheNextRun) {
    const std::string scene = "camera { orthographic right 16 * x up 16 * y } plane { -z, -4 " + position_texture + "}";
    for (const std::string method : {"+A0.0 +AM1 +R2", "+A0.0 +AM2 +R1"}) {
        const std::string window = " +SC2 +EC15 +SR2 +ER15 ";
        const RunResult jittered = Render(scene, method + window + "+J");
        // The difference must be large enough to show that jitter acts, yet small enough to keep
        // samples near their places on the grid.
        const double shift = 16 * Largest_Difference(jittered, Render(scene, method + window + "-J"));
        EXPECT_GT(shift, 0.02) << method;
        EXPECT_LT(shift, 0.25) << method;
        EXPECT_EQ(Largest_Difference(jittered, Render(scene, method + window + "+J")), 0.0) << method;
    }
}

// However many samples a frame takes, the displacements it has used so far are spread over the whole range.
TEST(Antialiasing, JitterValuesFillTheirRangeEvenlyFromTheStart) {
    const std::span<const float> table = Jitter_Table();
    ASSERT_EQ(table.size(), 256U);
    EXPECT_THAT(table.first(8),
                ElementsAre(-0.5F, 0.00589F, 0.011749F, -0.490234F, 0.023468F, -0.470703F, -0.480469F, 0.017609F));
    for (std::size_t n = 16; n <= table.size(); ++n) {
        std::vector<double> prefix(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n));
        // The ends of the range are added so that gaps at the edges count too.
        prefix.push_back(-0.5);
        prefix.push_back(0.5);
        std::ranges::sort(prefix);
        // The table contains -0.5 itself, so the search for repeated values starts after the added
        // copy; it also stops before the added 0.5. Reaching the end means that no value occurs
        // twice.
        ASSERT_EQ(std::ranges::adjacent_find(prefix.begin() + 1, prefix.end() - 1), prefix.end() - 1) << n;
        double widest_gap = 0.0;
        for (std::size_t i = 1; i < prefix.size(); ++i) widest_gap = std::max(widest_gap, prefix[i] - prefix[i - 1]);
        // Perfectly even values would lie about 1 / n apart, so three times that is allowed:
        // 0.1875 for the first 16.
        EXPECT_LT(widest_gap, 3.0 / n) << "the first " << n << " values";
    }
    EXPECT_EQ(*std::ranges::min_element(table), -0.5F);
    EXPECT_NEAR(*std::ranges::max_element(table), 0.496094, 1e-6);
}

TEST(Rows, APartialRenderTouchesNothingOutsideItsWindow) {
    // The window covers columns 2 and 3 of rows 1 and 2. Antialiasing compares neighbours, but
    // must not plot any outside it.
    const RunResult run = Render("background { rgb 1 }", "+W4 +H4 +A +D +SC3 +SR2 +ER3");
    EXPECT_EQ(run.plotted.size(), 2U * 2U);
    for (const PlottedRectangle& plot : run.plotted) {
        EXPECT_GE(plot.x1, 2);
        EXPECT_GE(plot.y1, 1);
    }
    // The file has only the window's two rows, but at full width, with black to the left.
    EXPECT_THAT(Reds_In_File(run, 4, 2), ElementsAre(0, 0, 255, 255, 0, 0, 255, 255));
}

TEST(Rows, ContinuingPastTheEndRowAddsNothing) {
    const RunResult first = Render("background { rgb 1 }", "+W4 +H4 +ER3");
    // The file already holds three rows, one more than the new end row asks for.
    const RunResult second = Render("background { rgb 1 }", "+W4 +H4 +ER2 +C", first.files);
    EXPECT_EQ(second.files.at("scene.ppm"), first.files.at("scene.ppm"));
}

TEST(Rows, FieldRenderingRepeatsTheLastTracedRow) {
    // The rows are 0.2, 0.4, 0.6 and 0.8 bright. A single frame counts as an even one.
    const std::string scene = flat_view +
                              "plane { -z, 0 pigment { gradient y color_map { [0 rgb 1.002] [1 rgb 0.002] }" +
                              " scale 5 translate 0.5 * y }" + glow + "}";
    // Rows 0 and 2 are traced and repeated below. With +UO it is rows 1 and 3, so the top row has
    // nothing to repeat and stays black. The extra 0.002 in the colour map keeps 0.2 * 255 = 51
    // from being cut to 50.
    EXPECT_THAT(Reds_In_File(Render(scene, "+W1 +H4 +UF -UO"), 1, 4), ElementsAre(51, 51, 153, 153));
    EXPECT_THAT(Reds_In_File(Render(scene, "+W1 +H4 +UF +UO"), 1, 4), ElementsAre(0, 102, 102, 204));
}

TEST(Rows, AlphaOutputIsNotPremultiplied) {
    const auto plotted = [](const std::string& surface) {
        const PlottedRectangle plot = Render("plane { -z, -1 " + surface + " }", "+W1 +H1 +FT +UA +D").plotted.at(0);
        return std::vector{plot.red, plot.green, plot.alpha};
    };
    // The surface covers a quarter, and its colour is divided by that coverage, so red returns to
    // 255 instead of about 63. The third value is what shines through, 0.75 * 255 = 191.
    EXPECT_THAT(plotted("pigment { rgbt <1, 0.5, 0, 0.75> }" + glow), ElementsAre(255, 127, 191));
    // Brighter than a quarter's coverage could be, so it covers half.
    EXPECT_THAT(plotted("pigment { rgbt <1, 0.5, 0, 0.75> } finish { ambient 2 }"), ElementsAre(255, 127, 127));
}

}  // namespace
}  // namespace corvel::test
