/*
 * Compares height fields with meshes, with heights worked out by hand and with pictures held in
 * memory. A helper pairs the scene text with a small text picture, so a test names its samples
 * directly and traces rays against the result. The samples span the unit square in x and z, and a
 * sample divided by 65536 is the height. The cases go from the plain surface to water level,
 * smoothing, CSG and other sources of heights, and end with a picture too small to use.
 */
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

// Untransformed heights stay below 1, so a ray sent this way from y = 2 starts above the field.
constexpr Vector3 down{0, -1, 0};

// Rows are listed from the top of the picture, which lies at z = 1.
TracedShape field(int width, int height, const std::string& samples, const std::string& rest = "") {
    // With 65535 as the largest value the samples are used as they stand: 32768 gives a height of
    // 32768 / 65536 = 0.5.
    return {"height_field { pgm \"map.pgm\" " + rest + " }",
            {{"map.pgm", String_Printf("P2 %d %d 65535\n", width, height) + samples + "\n"}}};
}

TEST(HeightField, IsTheMeshOfItsCells) {
    constexpr int width = 23;
    constexpr int depth = 14;
    // The heights are uneven, to make the cells bend, and stay within 16 bits: at most 8999 + 2000
    // * 22 = 52999.
    const auto height = [](int x, int z) { return (x * 7919 + z * z * 10473) % 9000 + 2000 * x; };
    const auto vertex = [&](int x, int z) {
        // The 23 samples across bound 22 cells, hence the division by one less than the count.
        return Vector_Text({x / (width - 1.0), height(x, z) / 65536.0, z / (depth - 1.0)});
    };
    std::string samples;
    std::string mesh = "mesh { ";
    for (int z = depth - 1; z >= 0; --z) {
        for (int x = 0; x < width; ++x) {
            samples += std::to_string(height(x, z)) + " ";
            // Each sample is written, but a cell needs a neighbour on the left and one below, so
            // the first column and the bottom row add no triangles.
            if (x == 0 || z == 0) continue;
            // Both triangles share the diagonal from (x, z - 1) to (x - 1, z). Cutting the cells
            // the other way would give a different surface, as their four corners seldom lie in
            // one plane.
            mesh += "triangle { " + vertex(x - 1, z - 1) + "," + vertex(x, z - 1) + "," + vertex(x - 1, z) + " }\n";
            mesh += "triangle { " + vertex(x, z) + "," + vertex(x - 1, z) + "," + vertex(x, z - 1) + " }\n";
        }
    }
    for (const std::string hierarchy : {"hierarchy on", "hierarchy off"}) {
        const std::string rest = hierarchy + " scale <3, 1, 2> rotate 20";
        Expect_Same_Surface(field(width, depth, samples, rest), {mesh + rest + " }"}, 1e-5, 1e-4);
    }
}

TEST(HeightField, RaysAlongTheGridLinesAndUpright) {
    // The one raised sample sits at (0.5, 0.5), where grid lines cross. The rays below run exactly
    // along those lines, where neighbouring cells meet.
    const TracedShape pyramid = field(3, 3, "0 0 0  0 32768 0  0 0 0");
    EXPECT_THAT(pyramid.hit({0.5, 2, 0.5}, down).point, Lies_At(0.5, 0.5, 0.5, 1e-9));
    // Coming from below, the ray meets no floor and hits the slope itself.
    EXPECT_THAT(pyramid.hit({0.25, -2, 0.5}, -down).point, Lies_At(0.25, 0.25, 0.5, 1e-9));
    EXPECT_THAT(pyramid.hit({2, 0.25, 0.5}, {-1, 0, 0}).point, Lies_At(0.75, 0.25, 0.5, 1e-9));
    EXPECT_THAT(pyramid.hit({0.5, 0.25, -1}, {0, 0, 1}).point, Lies_At(0.5, 0.25, 0.25, 1e-9));
}

TEST(HeightField, TheSolidReachesDownAndWaterHidesTheSurface) {
    const TracedShape ramp = field(2, 2, "0 32768 0 32768", "water_level 0.25");
    // The height is x / 2, so at x = 0.4 the surface is at 0.2, under the water level, and at x =
    // 0.6 it is at 0.3, above it.
    EXPECT_FALSE(ramp.hit({0.4, 2, 0.5}, down));
    EXPECT_THAT(ramp.hit({0.6, 2, 0.5}, down).point, Lies_At(0.6, 0.3, 0.5, 1e-9));
    // The points at z = 0.2 and z = 0.9 fall into different triangles of the single cell. The
    // solid goes down without end, but not sideways beyond the picture.
    EXPECT_THAT(field(2, 2, "0 32768 0 32768")
                    .holds_each({{0.6, 0.29, 0.2},
                                 {0.6, 0.31, 0.2},
                                 {0.6, 0.29, 0.9},
                                 {0.6, 0.31, 0.9},
                                 {0.6, -99, 0.5},
                                 {1.1, 0, 0.5}}),
                testing::ElementsAre(true, false, true, false, true, false));

    // Under this old language version the water level counts in steps of 1/256, so 64 means 0.25.
    TracedShape old = field(2, 2, "0 32768 0 32768", "water_level 64");
    old.preamble = "#version 1.0;";
    EXPECT_NEAR(old.extent().lower.y, 0.25, 1e-5);
}

TEST(HeightField, SmoothNormalsAverageTheSlopesThatMeet) {
    const std::string ridge = "0 100 0  0 100 0";
    // On the ridge the rising and the falling slope cancel out, which leaves a normal pointing
    // straight up.
    EXPECT_THAT(field(3, 2, ridge, "smooth").hit({0.5, 2, 0.3}, down).normal, Lies_At(0, 1, 0, 1e-9));
    // The scale makes the ridge 100 / 65536 * 655.36 = 1 high over a run of 1. At the border x = 0
    // a single slope counts, so the normal leans by 45 degrees.
    EXPECT_THAT(field(3, 2, ridge, "smooth scale <2, 655.36, 1>").hit({0, 2, 0.3}, down).normal,
                Lies_At(-0.7071, 0.7071, 0, 0.002));
}

TEST(HeightField, ReportsLaterCrossingsWithinCsg) {
    TracedShape ridges = field(5, 2, "0 32768 0 32768 0  0 32768 0 32768 0");
    ridges.text = "difference { " + ridges.text + " plane { x, 0.5 } }";
    // At y = 0.25 the ray crosses the first ridge from x = 0.125 to 0.375, all of which the plane
    // removes. The hit has to come from the third crossing, at 0.625.
    EXPECT_THAT(ridges.hit({-1, 0.25, 0.5}, {1, 0, 0}).point, Lies_At(0.625, 0.25, 0.5, 1e-9));
}

TEST(HeightField, TakesItsHeightsFromAFunction) {
    const TracedShape level{"height_field { function 5, 4 { 0.25 } }"};
    EXPECT_THAT(level.hit({0.99, 2, 0.99}, down).point, Lies_At(0.99, 0.25, 0.99, 1e-4));
}

TEST(HeightField, APotFileHoldsTheHighBytesBesideTheLowOnes) {
    // A GIF of 4 x 2 pixels and four colours whose rows are both 1, 3, 2, 0. A clear code precedes every pixel.
    constexpr char gif[] =
        "GIF87a\4\0\2\0\x81\0\0"
        "aaabbbcccddd"
        ",\0\0\0\0\4\0\2\0\0"
        "\2\6\x0C\x47\x11\x0C\x47\x11\0;";
    // The length is passed because the data holds zero bytes, and the one that ends the literal is
    // left out. The scale undoes the division by 65536.
    const TracedShape ramp{"height_field { pot \"map.pot\" scale <1, 65536, 1> }",
                           {{"map.pot", {gif, sizeof gif - 1}}}};
    // The left half of the row holds the high bytes 1 and 3, the right half the low bytes 2 and 0.
    // This makes two samples, 0x102 and 0x300.
    EXPECT_THAT(ramp.hit({0, 999, 0.5}, down).point, Lies_At(0, 0x102, 0.5, 1e-6));
    EXPECT_THAT(ramp.hit({0.5, 999, 0.5}, down).point, Lies_At(0.5, (0x102 + 0x300) / 2, 0.5, 1e-6));
}

TEST(HeightField, NeedsFourSamples) {
    // One column of samples encloses no cell, however long it is.
    const TracedShape line = field(1, 3, "1 2 3");
    EXPECT_THAT(Parse(line.text, line.files), Fails_With("at least 2 x 2"));
}

}  // namespace
}  // namespace corvel::test
