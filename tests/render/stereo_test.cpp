/*
 * Renders scenes through a camera with two eyes, whose views lie side by side in one picture of
 * double width, and checks the halves against references. The Stereo tests compare them with plain
 * cameras placed at each eye, and look at sizes, warnings and the order of pixels. The StereoCache
 * tests render the same scene with the cache on and off: the pictures must agree within a
 * tolerance, and the statistics must show that points really were reused, since a cache that never
 * served any would pass the comparison too.
 */
#include <cmath>

#include "support/optical_bench.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string still_life = R"(
    light_source { <-4, 6, -3> rgb 0.7 }
    light_source { <5, 3, 0> rgb 0.4 area_light x, y, 2, 2 }
    plane { y, -1 pigment { bozo color_map { [0 rgb 0.3] [1 rgb 0.9] } } normal { bumps 0.2 } }
    plane { -z, -7 pigment { rgb <0.4, 0.5, 0.9> } }
    sphere { <-0.6, -0.3, 4>, 0.7 pigment { rgb <1, 0.6, 0.2> } finish { phong 0.5 reflection 0.3 } }
    light_group {
        light_source { <0, 3, 0> rgb 0.8 }
        sphere { <0.7, -0.5, 3>, 0.5 texture { pigment { rgb y } } texture { pigment { rgbt <1, 0, 0, 0.5> } } }
    })";

// Fisheye is missing because that camera only warns that it can't use the cache.
const std::vector<std::string> cached_types{"perspective", "orthographic", "ultra_wide_angle 2", "cylinder 5"};

std::string camera(const std::string& settings) {
    return stereo_edition + "camera { " + settings + " }\n";
}

// With a window 4 wide and 3 high at distance 4.
std::string stereo_camera(const std::string& type, const std::string& base = "0.4") {
    return camera(type + " direction 4 * z right 4 * x up 3 * y stereo_base " + base);
}

// Eye 0 is the left half and eye 1 the right. Only the pixel rows are copied, so statistics and
// files have to be read from the whole run.
Recording eye_of(const RunResult& run, int eye) {
    Recording half;
    const int width = run.width() / 2;
    for (const auto& row : run.rows) half.rows.emplace_back(row.begin() + eye * width, row.begin() + (eye + 1) * width);
    return half;
}

// This is a further figure on the same report line whose default figure the tests use as the
// total.
long served(const RunResult& run) {
    return Statistic(run, "Stereo Cache", 1);
}

// Each eye stands half the base to its side and looks across to the middle of the window.
TEST(Stereo, EachHalfIsThePlainViewFromThatEye) {
    for (const std::string type : {"perspective", "orthographic"}) {
        for (const std::string sampling : {"-A", "+A0.1 -J", "+A0.1 +AM2 +R2 -J"}) {
            const RunResult both = Render(stereo_camera(type) + still_life, sampling + " Stereo_Cache=off");
            ASSERT_EQ(both.width(), 32);
            for (const int eye : {0, 1}) {
                const std::string side = eye == 0 ? "-0.2" : "0.2";
                // From x = -0.2 the direction <0.2, 0, 4> ends at <0, 0, 4>, the middle of the
                // window. Right and up stay unturned, so both eyes look through the same upright
                // window instead of two tilted ones.
                const std::string view =
                    type + " location " + side + " * x direction <-(" + side + "), 0, 4> right 4 * x up 3 * y";
                const RunResult plain = Render(camera(view) + still_life, sampling + " -UV");
                EXPECT_LT(Largest_Difference(eye_of(both, eye), plain), 1e-5)
                    << type << ", " << sampling << ", eye " << eye;
            }
        }
    }
}

TEST(Stereo, TheViewsCoincideOnTheWindowAndPartBeyondIt) {
    const auto seen = [](const std::string& settings, const std::string& distance, int eye) {
        const std::string wall = "plane { -z, -" + distance + position_texture + "}";
        // One pixel for each eye makes a picture two wide, so the column is the number of the eye.
        return Position_Of(Render(camera(settings) + wall, "+W1 +H1 Stereo_Cache=off").pixel(eye, 0));
    };
    for (const std::string type : {"perspective", "orthographic", "fisheye", "ultra_wide_angle 2", "cylinder 5"}) {
        for (const double handedness : {1.0, -1.0}) {
            const std::string settings =
                type + " direction 3 * z up y stereo_base 0.2 right x * " + std::to_string(handedness);
            SCOPED_TRACE(settings);
            for (const int eye : {0, 1}) {
                // Eye 0 starts at x = -0.1, passes x = 0 on the window at z = 3 and has reached x
                // = 0.1 at z = 6. Mirroring the right vector exchanges the sides and with them the
                // sign.
                const double crossed_over = (eye == 0 ? 0.1 : -0.1) * handedness;
                EXPECT_THAT(seen(settings, "3", eye), Is_Near({0, 0, 3}, 1e-3));
                EXPECT_THAT(seen(settings, "6", eye), Is_Near({crossed_over, 0, 6}, 1e-3));
            }
        }
    }
}

TEST(Stereo, ANegativeBaseExchangesTheHalves) {
    const RunResult parallel = Render(stereo_camera("") + still_life, "Stereo_Cache=off");
    const RunResult crossed = Render(stereo_camera("", "0.4 cross_eyed") + still_life, "Stereo_Cache=off");
    EXPECT_EQ(Largest_Difference(eye_of(parallel, 0), eye_of(crossed, 1)), 0.0);
    // The halves must differ within one picture, or the equality above would hold without any
    // exchange.
    EXPECT_GT(Largest_Difference(eye_of(parallel, 0), eye_of(crossed, 0)), 0.1);
}

TEST(Stereo, SaysWhatItCannotDo) {
    EXPECT_THAT(Parse(stereo_camera("panoramic")), Fails_With("Camera type used is not supported for STEREO-tracing."));
    EXPECT_THAT(Parse(stereo_camera("fisheye")), Warns("can't use StereoCache"));
    EXPECT_THAT(Parse(stereo_camera("")), Warns("can't use Vista Buffer"));

    const RunResult suppressed = Render(stereo_camera("") + still_life, "Stereo_Trace=off");
    EXPECT_THAT(suppressed, Warns("STEREO-tracing suppressed by explicit option setting"));
    EXPECT_EQ(Largest_Difference(suppressed, Render(stereo_camera("", "0") + still_life)), 0.0);
    EXPECT_THAT(suppressed.statistics, Not(HasSubstr("Stereo")));
}

TEST(Stereo, APlainFrameDoesNotEndStereoForTheAnimation) {
    // The clock runs from 0 to 1 over the two frames, so the base is 0 in the first, giving a
    // single view 16 wide, and 0.4 in the second.
    const RunResult run = Render(stereo_camera("", "clock * 0.4") + still_life, "+KFF2");
    EXPECT_THAT(run.files.at("scene1.ppm"), HasSubstr("16 16"));
    EXPECT_THAT(run.files.at("scene2.ppm"), HasSubstr("32 16"));
    EXPECT_GT(served(run), 0);
}

TEST(Stereo, AStoppedRenderContinues) {
    const std::string scene = stereo_camera("") + still_life;
    for (const std::string options : {"Stereo_Cache=off +A +AM2 -J", "Stereo_Cache=on"}) {
        const RunResult stopped = Render({.scene = scene, .options = options, .front_end = {.abort_at_pixel = 300}});
        const RunResult continued = Render(scene, options + " +C", stopped.files);
        const std::string whole = Render(scene, options).files.at("scene.ppm");
        if (options == "Stereo_Cache=on") {
            // A replayed point may stand for a near neighbour, and a resumed run need not reuse
            // the same points as an unbroken one. So only the size is compared, along with the
            // cache being busy again after the restart.
            EXPECT_EQ(continued.files.at("scene.ppm").size(), whole.size());
            EXPECT_GT(served(continued), Statistic(continued, "Stereo Cache") / 4);
        } else {
            EXPECT_EQ(continued.files.at("scene.ppm"), whole);
        }
    }
}

// Without the cache each pixel begins with the eye that ended the one before. With it, the same eye leads for a few
// pixels in every so many reuses, and a sky offers nothing to reuse.
TEST(Stereo, TheEyesTakeTurnsPixelByPixel) {
    const auto order = [](const std::string& options) {
        std::vector<int> columns;
        for (const PlottedRectangle& plot :
             Render(stereo_camera("") + "background { rgb 1 }", "+W3 +H2 +D " + options).plotted) {
            columns.push_back(plot.x1);
        }
        return columns;
    };
    // Columns x and x + 3 are the two eyes of one pixel. The first pixel goes left, right (0, 3),
    // so the second goes right, left (4, 1) and the third left, right (2, 5). The turn carries
    // over into the next row, which begins with 3.
    EXPECT_THAT(order("Stereo_Cache=off"), testing::ElementsAre(0, 3, 4, 1, 2, 5, 3, 0, 1, 4, 5, 2));
    EXPECT_THAT(order("Stereo_Cache=on"), testing::ElementsAre(0, 3, 1, 4, 2, 5, 0, 3, 1, 4, 2, 5));
}

// On the window both eyes hit the very same points, so what is replayed must be what would have been computed.
TEST(StereoCache, ReplaysLightsAndLayersButWorksOutWhatDependsOnTheEye) {
    const std::string scene = stereo_camera("", "2") + R"(
        light_source { <1, 1, 0> rgb 0.5 }
        sphere { <0.5, 3, 1>, 2 pigment { rgbf <1, 0.5, 0.5, 0.8> } no_image }
        light_group {
            light_source { <-2, 0, 1> rgb 0.5 }
            plane { -z, -4
                texture {
                    gradient x
                    texture_map {
                        [0 pigment { granite } normal { wrinkles } finish { specular 0.5 reflection 0.3 }]
                        [1 pigment { agate } normal { bumps } finish { phong 0.5 }]
                    }
                }
            }
            global_lights
        })";
    // The tight tolerance limits reuse to points that practically coincide, so that no error from
    // a neighbouring point hides in the comparison.
    const std::string narrow = "Stereo_Cache_Tolerance=0.01";
    const RunResult cached = Render(scene, narrow);
    const RunResult exact = Render(scene, "Stereo_Cache=off");
    EXPECT_LT(Largest_Difference(cached, exact), 1e-5);
    // Highlights and mirror images differ between the eyes, so replaying the finished colour as a
    // whole would fail the comparison above.
    EXPECT_GT(Largest_Difference(eye_of(cached, 0), eye_of(cached, 1)), 0.05);
    // Of each pair of pixels one can be served by the other, so 256 is the most to expect here,
    // and the fall in shadow tests shows that the lighting itself was not worked out again.
    EXPECT_GT(served(cached), 0.9 * 16 * 16);
    EXPECT_LT(Statistic(cached, "Shadow Ray Tests:"), 0.8 * Statistic(exact, "Shadow Ray Tests:"));
}

// The wall lies on the window, so both eyes see the same points of it; what they see of it depends on indirect light.
TEST(StereoCache, ReplaysIndirectLightAndPhotons) {
    const std::string wall = stereo_camera("", "2") + R"(
        light_source { <2, 0, 2> rgb 1 }
        plane { -z, -4 pigment { granite } finish { ambient 0 } }
        sphere { <0, 1, 3>, 0.5 pigment { rgb <1, 0.3, 0.2> } finish { ambient 0.5 } })";
    // The box stands beyond the right edge of the window at x = 2, so it is not in view itself and
    // shows only by the light it throws on the wall.
    const std::string mirror =
        "box { <2.5, -2, 2>, <2.6, 2, 4> finish { reflection 1 } photons { target reflection on } }";
    const struct {
        std::string settings;
        std::string objects;
    } cases[] = {
        {"global_settings { radiosity { count 20 } }", ""},
        {"global_settings { photons { spacing 0.01 } }", mirror},
    };
    for (const auto& [settings, objects] : cases) {
        SCOPED_TRACE(settings);
        const RunResult cached = Render(settings + objects + wall, "+Q9 Stereo_Cache_Tolerance=0.01");
        const RunResult exact = Render(settings + objects + wall, "+Q9 Stereo_Cache=off");
        // Proves that the setting changes the picture at all; otherwise the cached and the exact
        // run would agree without any indirect light or photons to replay.
        ASSERT_GT(Largest_Difference(exact, Render(objects + wall, "+Q9 Stereo_Cache=off")), 0.01);
        EXPECT_GT(served(cached), 0.4 * 16 * 16);
        EXPECT_LT(Largest_Difference(cached, exact), 1e-5);
    }
}

// The top layer mirrors more at a slant, so for one eye the layer below is too faint to be evaluated.
TEST(StereoCache, EvaluatesALayerThatTheOtherEyeNeverReached) {
    // The eyes stand at x = -3 and 3. For the point x = 2 on the wall the left eye has a cosine of
    // 4 / sqrt(41), about 0.62, so the top layer mirrors 0.6 + 0.4 * 0.38 = 0.75 and passes 0.25,
    // below the bailout of 0.3. The right eye has about 0.97 and passes 0.39, so it needs the
    // green layer even when the left eye came first and stored none.
    const std::string scene = stereo_camera("", "6") + "global_settings { adc_bailout 0.3 }" +
                              "plane { -z, -4 texture { pigment { rgb y }" + glow + "}" +
                              " texture { pigment { rgbt 1 } finish { reflection { 0.6, 1 } conserve_energy } } }";
    const RunResult exact = Render(scene, "Stereo_Cache=off");
    ASSERT_GT(Largest_Difference(eye_of(exact, 0), eye_of(exact, 1)), 0.3);
    EXPECT_LT(Largest_Difference(Render(scene, "Stereo_Cache_Tolerance=0.01"), exact), 1e-5);
}

TEST(StereoCache, FindsTheOtherEyesHitsAtAnyDepthAndStaysWithinItsTolerance) {
    for (const std::string& type : cached_types) {
        // The window is at distance 4, so one sphere lies before it and the other beyond, which
        // shifts the matching pixel to opposite sides. The negative base turns the shift round
        // again.
        for (const auto& [distance, base] : {std::pair{"2.5", "0.6"}, {"6", "0.6"}, {"6", "-0.6"}}) {
            const std::string scene =
                stereo_camera(type, base) + "sphere { 0, " + distance + " hollow " + position_texture + "}";
            SCOPED_TRACE(scene);
            const RunResult cached = Render(scene, "+W100 +H5");
            const RunResult exact = Render(scene, "+W100 +H5 Stereo_Cache=off");
            EXPECT_GT(served(cached), 0.35 * Statistic(cached, "Stereo Cache"));

            // Three pixels, each a hundredth of the distance wide.
            const double allowed = 3 * 0.01 * (type == "orthographic" ? 4.0 : std::stod(distance) + 0.3);
            EXPECT_LE(16 * Largest_Difference(cached, exact), allowed);
        }
    }
}

TEST(StereoCache, ServesBothAntialiasingMethods) {
    // Method 2 without antialiasing traces the rows as method 1 does.
    for (const std::string sampling : {"+A0.1", "+A0.1 +AM2 +R2", "-A +AM2"}) {
        const RunResult run = Render(stereo_camera("") + still_life, "+W32 +H24 " + sampling);
        EXPECT_GT(served(run), 32 * 24 / 4) << sampling;
    }
}

TEST(StereoCache, SlidesAlongARowWiderThanItsWindow) {
    // At depth 6 the eyes' views of a point lie 0.01 * (1 - 4 / 6) apart on the window, about 4 of
    // the 5000 pixels, so nearly every hit has a partner close by in the row.
    const std::string scene = stereo_camera("", "0.01") + "plane { -z, -6 " + position_texture + "}";
    const RunResult run = Render(scene, "+W5000 +H2");
    EXPECT_GT(served(run), 0.9 * 5000 * 2);
    EXPECT_LT(16 * Largest_Difference(run, Render(scene, "+W5000 +H2 Stereo_Cache=off")), 3 * 7.0 / 5000);
}

TEST(StereoCache, SurvivesExtremeParallaxDepthAndTolerance) {
    EXPECT_THAT(Render(stereo_camera("", "1e12") + still_life), Succeeds());
    EXPECT_THAT(Render(stereo_camera("") + still_life, "+H2 +A Antialias_Threshold=9 +AM2 +R9"), Succeeds());
    EXPECT_THAT(Render(stereo_camera("") + still_life, "Stereo_Cache_Tolerance=1e30"), Succeeds());
}

}  // namespace
}  // namespace corvel::test
