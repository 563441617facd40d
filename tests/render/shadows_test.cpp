#include <cmath>
#include <optional>

#include "base/statistics.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

const std::string ground = " plane { y, 0 " + matt + "} ";

// The light that reaches the origin from above, which must not depend on how objects are searched for.
Colour light_at_origin(const std::string& light, const std::string& obstacles) {
    const std::string scene = "light_source { 10 * y rgb 1 " + light + " }" + ground + obstacles;
    const Colour plain = Look("y * 0.01", "0", scene, "-MB");
    EXPECT_EQ(Look("y * 0.01", "0", scene, "+MB1 -UL"), plain) << "with the tree";
    EXPECT_EQ(Look("y * 0.01", "0", scene, "+MB1 +UL"), plain) << "with the light buffer";
    return plain;
}

TEST(Shadows, ObjectsBlockOrFilterTheLight) {
    const std::string clear = "sphere { 5 * y, 1 pigment { rgbt 1 } ";
    const struct {
        std::string obstacles;
        Vector3 colour;
    } cases[] = {
        {"sphere { 5 * y, 1 }", {0, 0, 0}},
        {"sphere { 5 * y, 1 no_shadow }", {1, 1, 1}},
        {"sphere { 12 * y, 1 }", {1, 1, 1}},
        {"plane { -y, -10 }", {1, 1, 1}},  // the light lies on it
        {"merge { sphere { 5 * y, 1 } sphere { 6 * y, 1 } no_image }", {0, 0, 0}},
        {"union { sphere { 5 * y, 1 no_shadow } sphere { 5 * x, 1 } split_union off }", {1, 1, 1}},
        {"sphere { 5 * y, 1 pigment { rgbf <1, 0.5, 0, 0.8> } }", {0.64, 0.16, 0}},
        {"sphere { 5 * y, 1 pigment { rgbt <1, 0, 0, 0.5> } }", {0.25, 0.25, 0.25}},
        {"disc { 5 * y, y, 1 texture { pigment { rgbt 0.5 } } texture { pigment { rgbf <1, 0.5, 0, 1> } } }",
         {0.5, 0.25, 0}},
        {clear + "} sphere { 8 * y, 1 }", {0, 0, 0}},
        {clear + "interior { fade_distance 1 fade_power 2 fade_color x } }", {1, 0.2, 0.2}},
        {clear + "interior { fade_distance 2 fade_power 1001 } }", Uniform_Vector(std::exp(-1.0))},
        {clear + "interior { fade_distance 1 } }", {1, 1, 1}},
        {"sphere { 5 * y, 1 pigment { rgbt 0.25 } interior { caustics 1 } }", Uniform_Vector(0.25)},
    };
    for (const auto& [obstacles, colour] : cases) {
        SCOPED_TRACE(obstacles);
        EXPECT_THAT(Rgb(light_at_origin("", obstacles)), Is_Near(colour));
    }
    EXPECT_THAT(light_at_origin("shadowless", "sphere { 5 * y, 1 }"), Is_Grey(1));
}

TEST(Shadows, AProjectedLightStartsAtItsWindow) {
    const std::string window = "projected_through { sphere { 5 * y, 1 } }";
    EXPECT_THAT(light_at_origin(window, ""), Is_Grey(1));
    EXPECT_THAT(light_at_origin(window, "sphere { 8 * y, 1 }"), Is_Grey(1));
    EXPECT_THAT(light_at_origin(window, "sphere { 2 * y, 1 }"), Is_Grey(0));
    EXPECT_THAT(light_at_origin("shadowless " + window, "sphere { 2 * y, 1 }"), Is_Grey(1));
    EXPECT_THAT(light_at_origin("shadowless projected_through { sphere { <3, 5, 0>, 1 } }", ""), Is_Grey(0));
    EXPECT_THAT(light_at_origin("projected_through { sphere { 15 * y, 1 } }", ""), Is_Grey(0));
}

TEST(Shadows, TheRememberedBlockerCastsNoShadowThroughItsHoles) {
    const RunResult run = Render(
        "camera { orthographic location y look_at 0 right 6 * x up y }"
        "light_source { 1000 * y rgb 1 }" +
            ground + "difference { box { <-9, 5, -9>, <9, 6, 9> } box { <-1, 4, -1>, <1, 7, 1> } }",
        "+W3 +H1");
    EXPECT_THAT(run.rows.at(0), testing::ElementsAre(Is_Grey(0), Is_Grey(1), Is_Grey(0)));
}

// Three points of the ground, at x = -2, 0 and 2, each lit once by a light far above. A shadow ray walks from surface
// to surface: a test for the light's remembered blocker, a test for each step, and "Succeeded" for each surface that
// dims the light; however the objects are searched for, it counts the same. The report leaves out the hits of the
// remembered blocker, so they are read from the counters, which keep the last frame's values after the run.
TEST(Shadows, CountTheStepsOfTheWalkToTheLight) {
    const std::string clear = "box { <-3, 5, -1>, <3, 6, 1> pigment { rgbf 1 } }";
    const std::string opaque = "box { <-3, 2, -1>, <3, 3, 1> }";
    const struct {
        std::string obstacles;
        long tests;
        long succeeded;
        std::optional<std::uint64_t> cache_hits;
    } cases[] = {
        {"", 3, 0, 0},
        // The near face, the far face and then nothing, for each point.
        {clear, 9, 6, 0},
        // The first point finds the box and the others try it first.
        {opaque, 3, 3, 2},
        // Whichever box is come across first, the opaque one is the first surface.
        {clear + opaque, 3, 3, std::nullopt},
    };
    for (const auto& [obstacles, tests, succeeded, cache_hits] : cases) {
        for (const char* search : {"-MB", "+MB1 -UL", "+MB1 +UL"}) {
            SCOPED_TRACE(obstacles + " " + search);
            const RunResult run = Render(
                "camera { orthographic location y look_at 0 right 6 * x up y }"
                "light_source { 1000 * y rgb 1 }" +
                    ground + obstacles,
                std::string("+W3 +H1 ") + search);
            EXPECT_EQ(Statistic(run, "Shadow Ray Tests:"), tests);
            EXPECT_EQ(Statistic(run, "Succeeded:"), succeeded);
            if (cache_hits) {
                EXPECT_EQ(frame_statistics[Counter::ShadowCacheHits], *cache_hits);
            }
        }
    }
}

TEST(AreaLights, GiveTheShareOfTheirSamplesThatIsVisible) {
    // Half way up, a screen hides whatever of the light lies beyond x = 0.5.
    const std::string screen = "box { <0.25, 5, -9>, <9, 5.001, 9> }";
    const std::string dot = "sphere { 5 * y, 0.1 }";
    const std::string round_hole = "disc { 5 * y, y, 9, 1.1 }";
    const std::string area = "area_light 4 * x, 4 * z, ";
    const struct {
        std::string light;
        std::string obstacles;
        double level;
    } cases[] = {
        {area + "2, 2", screen, 0.5},
        {area + "5, 5", screen, 5.0 / 8},
        {area + "1, 5", screen, 1},
        {area + "1, 1", dot, 0},
        {area + "3, 3 adaptive 0", dot, 1},  // the corners agree, so the middle is never tried
        {area + "3, 3 adaptive 1", dot, 0.75},
        {area + "2, 2", round_hole, 0},
        {area + "2, 2 circular", round_hole, 1},
        {"area_light 4 * y, 4 * z, 2, 2 circular", screen, 1},
        {"area_light 4 * y, 4 * z, 2, 2 circular orient", screen, 0.5},
    };
    for (const auto& [light, obstacles, level] : cases) {
        SCOPED_TRACE(light + " " + obstacles);
        EXPECT_THAT(light_at_origin(light, obstacles), Is_Grey(level));
    }
    EXPECT_THAT(light_at_origin(area + "33, 33 jitter", screen), Is_Grey(5.0 / 8, 0.02));
}

TEST(AreaLights, NeighbouringPatchesShareTheirSamples) {
    const RunResult run =
        Parse("camera { location y look_at 0 } light_source { 10 * y rgb 1 area_light x, z, 9, 9 }" + ground);
    EXPECT_EQ(Statistic(run, "Shadow Ray Tests:"), 81);
}

}  // namespace
}  // namespace corvel::test
