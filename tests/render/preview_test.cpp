/*
 * Renders small scenes with coarse passes turned on and checks the rectangles sent to the display,
 * the pixels traced and the final picture. The mosaic preview must leave the picture unchanged,
 * and the radiosity pretrace can take its block sizes from the same options. The cost of the
 * coarse passes is found by subtracting the pixels of a plain picture from the pixels finished.
 */
#include <array>
#include <map>
#include <span>

#include "support/optical_bench.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;

const std::string backdrop = "plane { -z, -5" + position_texture + "}";

std::string with_radiosity(const std::string& keys = "") {
    return "global_settings { radiosity { " + keys + " } }" + backdrop;
}

TEST(MosaicPreview, HalvesItsBlocksAndTracesEachCornerOnce) {
    const RunResult run = Render(backdrop, "+W13 +H8 +SC2 +D +SP8 +EP2");
    const RunResult plain = Render(backdrop, "+W13 +H8 +SC2 -D +SP8 +EP2");
    EXPECT_EQ(Largest_Difference(run, plain), 0.0);
    EXPECT_EQ(run.pixels_finished - plain.pixels_finished, 6 * 4);

    std::map<int, int> blocks_by_height;
    for (const PlottedRectangle& block : run.plotted) {
        ++blocks_by_height[block.y2 - block.y1 + 1];
        EXPECT_LE(block.x2, 12);
        EXPECT_NEAR(block.red, 255 * plain.pixel(block.x1, block.y1).red, 1.0);
    }
    // Starting at the second column leaves 12 by 8 pixels. Blocks of 8 make 2 by 1, blocks of 4
    // make 3 by 2 less the 2 corners already traced, and blocks of 2 make 6 by 4 less 6. Those 2 +
    // 4 + 18 are the 24 extra pixels counted above.
    EXPECT_EQ(blocks_by_height, (std::map<int, int>{{8, 2}, {4, 4}, {2, 18}, {1, 12 * 8}}));
}

TEST(MosaicPreview, ShowsOneEyeAndLeavesTheStereoCacheAlone) {
    const std::string scene = stereo_edition + "camera { direction 5 * z right 5 * x stereo_base 0.3 }" + backdrop;
    const RunResult run = Render(scene, "+D +SP4");
    // Only plots one pixel wide may reach the second eye's half, which begins at column 16.
    for (const PlottedRectangle& block : run.plotted) EXPECT_TRUE(block.x2 < 16 || block.x1 == block.x2);
    EXPECT_EQ(Largest_Difference(run, Render(scene)), 0.0);
}

TEST(RadiosityPretrace, TakesItsBlockSizesFromTheOptionsOrTheScene) {
    const auto pretraced = [](const std::string& keys, const std::string& options = "") {
        return Render(with_radiosity(keys), "+W80 +H40 " + options).pixels_finished - 80 * 40;
    };
    // 0.32 of the width is 25.6, cut to 25, and then halved to 12. Another halving to 6 would fall
    // below the end size of 0.1 * 80 = 8.
    EXPECT_EQ(pretraced("pretrace_start 0.32 pretrace_end 0.1"), 4 * 2 + 7 * 4);  // 25, then 12
    EXPECT_EQ(pretraced("pretrace_end 0"), 10 * 5);
    EXPECT_EQ(pretraced("pretrace_start -1"), 40 * 20);
    EXPECT_EQ(pretraced("pretrace_start 1e30 pretrace_end 1e30"), 1);
    EXPECT_EQ(pretraced("", "+SP32 +EP16"), 3 * 2 + 5 * 3);
}

TEST(RadiosityPretrace, ShowsLargeBlocksFlatAndSmallOnesBlended) {
    const RunResult run = Render(with_radiosity(), "+D +V +SP16 +EP8");
    EXPECT_THAT(run.status_line, HasSubstr(" at 8x8  \b\b.   0 radiosity samples.    \r"));
    // One flat block, then 256 single pixels for the blended 8x8 pass and 256 for the final
    // picture.
    ASSERT_EQ(run.plotted.size(), 1 + 2 * 16 * 16);
    EXPECT_EQ(run.plotted[0].x2, 15);

    std::array<std::array<int, 16>, 16> reds{};
    for (const PlottedRectangle& pixel : std::span(run.plotted).subspan(1, 16 * 16))
        reds[pixel.y1][pixel.x1] = pixel.red;

    // Red grows to the right. The first block is flat, and the second starts from it.
    EXPECT_EQ(reds[0][0], reds[7][7]);
    EXPECT_EQ(reds[0][8], reds[0][0]);
    EXPECT_EQ(reds[8][8], reds[0][0]);
    for (int x = 9; x < 16; ++x) EXPECT_NEAR(reds[0][x] - reds[0][x - 1], 6.6, 2.5) << x;
}

}  // namespace
}  // namespace corvel::test
