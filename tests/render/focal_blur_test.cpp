/*
 * Checks the lens of the camera: what it blurs, how many samples it spends and where its rays
 * start. Blur is measured by counting grey pixels along a one-row picture of a white edge, and
 * sample counts are read from the statistics.
 */
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

// The right half of a wall at this distance is white.
std::string edge_at(const std::string& distance) {
    return "box { <0, -99, 0>, <99, 99, 0.001> translate z * " + distance + " pigment { rgb 1 }" + glow + "}";
}

// Pure black and pure white do not count; each comparison that holds adds one.
int grey_pixels(const RunResult& run) {
    int count = 0;
    for (const Colour& colour : run.rows.at(0)) count += colour.red > 0.0F && colour.red < 1.0F;
    return count;
}

TEST(FocalBlur, OnlyThePlaneInFocusIsSharpAndTheLensIsHalfTheAperture) {
    const std::string camera =
        "camera { right x up y / 40 aperture 1.6 blur_samples 300 variance 0 focal_point 4 * z }";
    // In focus, the edge falls exactly between pixels 19 and 20, so neither mixes black and white.
    EXPECT_EQ(grey_pixels(Render(camera + edge_at("4"), "+W40 +H1")), 0);

    // Half way to the focus the cone is 0.4 wide and a pixel 0.05.
    const RunResult near = Render(camera + edge_at("2"), "+W40 +H1 +A");
    // 0.4 / 0.05 makes 8 pixels, and a pixel's own width can add about one more.
    EXPECT_NEAR(grey_pixels(near), 9, 1);
    EXPECT_NEAR(near.pixel(19, 0).red + near.pixel(20, 0).red, 1.0, 0.1);
    EXPECT_THAT(near, Warns("Standard antialiasing is switched off."));
}

TEST(FocalBlur, AnEvenPixelStopsAfterTheFirstBatch) {
    // An empty view has no variance, so one batch suffices: 7 samples, or 4 when fewer than 7 are
    // allowed, and never more than the limit. A variance of 0 turns the early stop off.
    for (const auto& [most, taken] : {std::pair{1, 1}, {3, 3}, {6, 4}, {7, 7}, {10, 7}, {19, 7}, {100, 7}}) {
        const std::string lens = "camera { aperture 1 blur_samples " + std::to_string(most);
        EXPECT_EQ(Statistic(Parse(lens + " }"), "Samples:"), taken) << most;
        EXPECT_EQ(Statistic(Parse(lens + " variance 0 }"), "Samples:"), most);
    }
}

TEST(FocalBlur, RaysKeepTheOriginThatTheProjectionOrTheEyeGaveThem) {
    const std::string wall = "plane { -z, -4 " + position_texture + "}";
    for (const char* camera : {"orthographic right 8 * x up 8 * y", "stereo_base 2 right x"}) {
        const std::string start = stereo_edition + "camera { " + camera;
        const RunResult sharp = Render(start + " }" + wall, "Stereo_Cache=off");
        // The wall lies in the plane of focus, so blur should hardly change it. A lens that lost
        // the shifted origin would move the picture instead.
        const RunResult blurred =
            Render(start + " aperture 0.5 blur_samples 37 focal_point 4 * z }" + wall, "Stereo_Cache=off");
        EXPECT_LT(Largest_Difference(sharp, blurred), 0.25 / 16) << camera;
    }
}

}  // namespace
}  // namespace corvel::test
