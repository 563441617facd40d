/*
 * Checks how small pictures turn into pigments, patterns, textures and bumps. The pictures are
 * held as bytes in one Setting, and the scene text opens them by name. four_at adds modifiers to
 * an image_map and reads the colour at one point, while Wall and Normal_At are used where light,
 * shadow or a tilted surface matters. Tables pair scene text with a result worked out by hand.
 */
#include <cmath>
#include <string>

#include "surface/probes.h"

namespace corvel::test {
namespace {

using namespace std::string_literals;

// The binary files need the s suffix: a plain literal would end at its first zero byte.
const Setting pictures{.files = {
                           // Red and green above blue and white.
                           {"four.ppm", "P3 2 2 255  255 0 0  0 255 0  0 0 255  255 255 255\n"},
                           // Targa, three pixels: entries 0, 1 and 2 of the palette blue, green, red.
                           {"indexed.tga",
                            "\0\1\1\0\0\3\0\x18\0\0\0\0\3\0\1\0\x08\x20"
                            "\xff\0\0\0\xff\0\0\0\xff\0\1\2"s},
                           // Two pixels, black and white.
                           {"two.gif", "GIF87a\2\0\1\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\2\0\1\0\0\2\2\x44\x0a\0;"s},
                       }};

const Vector3 red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white{1, 1, 1};

Colour four_at(const std::string& modifiers, const Vector3& point) {
    return Pigment_At("image_map { ppm \"four.ppm\" " + modifiers + " }", point, pictures);
}

TEST(ImageMap, ProjectionsPlacementAndInterpolation) {
    // Unmodified, the picture fills the unit square and repeats, with y upwards: (-0.25, -0.75)
    // wraps to (0.75, 0.25), the white lower right pixel. With interpolate 2, x = 0.125 lies a
    // quarter of the way from the left column to the right, giving weights 0.75 and 0.25, each
    // halved between the rows. At x = 0.75 the right column blends with the left one across the
    // edge, unless once stops the wrap.
    const std::tuple<const char*, Vector3, Vector3> cases[] = {
        {"", {0.25, 0.75, 9}, red},
        {"", {-0.25, -0.75, 0}, white},
        {"", {-0.0005 - 1e-19, 0.75, 0}, red},  // a hair below the edge
        {"repeat <2, 1>", {0.3, 0.75, 0}, green},
        {"offset <0.5, 0>", {0.25, 0.25, 0}, white},
        {"map_type 1", {0, 1, 1}, red},
        {"map_type 1", {0, -1, -1}, white},
        {"map_type 2", {0, 0.25, 3}, blue},
        {"map_type 2", {0, 1.75, -3}, green},
        {"map_type 5", {0, 0.3, 1}, red},
        {"map_type 5", {0, -0.3, -1}, white},
        {"map_type 5", {0, 0, 1}, blue},  // on the major circle
        {"interpolate 2", {0.125, 0.25, 0}, 0.375 * (red + blue) + 0.125 * (green + white)},
        {"interpolate 2", {0.75, 0.25, 0}, (red + green + blue + white) / 4.0},
        {"interpolate 2 once", {0.75, 0.25, 0}, (green + white) / 2.0},
        {"interpolate 4", {0.125, 0.25, 0}, (13.0 * (red + blue) + 5.0 * (green + white)) / 36.0},
        {"interpolate 4", {-0.0005, 0.4995, 0}, red},
        {"interpolate 3", {0.25, 0.25, 0}, {}},
    };
    for (const auto& [modifiers, point, expected] : cases) {
        EXPECT_THAT(Rgb(four_at(modifiers, point)), Is_Near(expected, 3e-3)) << modifiers << " at x = " << point.x;
    }
}

TEST(ImageMap, PointsOffThePictureAreClear) {
    const Colour clear{1, 1, 1, 0, 1};
    // An x of exactly 1 still belongs to the picture; 1.0001 does not.
    EXPECT_EQ(four_at("once", {1.0, 0.5, 0}).transmit, 0.0f);
    EXPECT_EQ(four_at("once", {1.0001, 0.5, 0}), clear);
    // The origin has no direction for map_type 1 to use, nor has a point on the y axis for
    // map_type 2.
    EXPECT_EQ(four_at("map_type 1", {}), clear);
    EXPECT_EQ(four_at("map_type 2", {0, 0.5, 0}), clear);
    EXPECT_EQ(four_at("repeat 1e300", {0.5, 0.5, 0}), clear);
}

TEST(ImageMap, FilterAndTransmitApplyToAllOrToOneEntry) {
    EXPECT_EQ(four_at("filter all 0.25 transmit all 0.5", {0.25, 0.75, 0}), (Colour{1, 0, 0, 0.25f, 0.5f}));

    // The points fall in pixels 0 and 1 of three, so they show palette entries 0 and 1; the second
    // transmit applies to entry 1 alone.
    const std::vector<Colour> entries = Pigment_At(R"(image_map { tga "indexed.tga" filter all 0.2 transmit 1, 0.5 })",
                                                   {{0.1, 0.5, 0}, {0.5, 0.5, 0}}, pictures);
    EXPECT_FLOAT_EQ(entries[0].filter, 0.2f);
    EXPECT_EQ(entries[0].transmit, 0.0f);
    // Transmit passes through a byte: 0.5 * 255 = 127.5, cut to 127.
    EXPECT_FLOAT_EQ(entries[1].transmit, 127.0f / 255.0f);
}

TEST(ImageMap, ASeeThroughPictureInsideAMapCastsNoSolidShadow) {
    for (const std::string modifier : {"once", "transmit all 1"}) {
        Setting setting = pictures;
        // The sphere sits halfway between the light and the origin. The shadow ray meets it near x
        // = -11.4 and -8.6, far off the unit square, so with once the picture is clear there; the
        // other modifier makes the pixels themselves transmit fully.
        setting.prelude = R"(light_source { <-20, 0, -20>, 1 }
            sphere { <-10, 0, -10>, 2 pigment { average pigment_map { [image_map { ppm "four.ppm" )" +
                          modifier + " }] } } }";
        // The light strikes the wall at 45 degrees, whose cosine this is; a solid shadow would
        // give 0.
        const double lit = std::sqrt(0.5);
        EXPECT_THAT(Wall("pigment { rgb 1 } finish { ambient 0 diffuse 1 }", 0, 0, setting).centre(),
                    Is_Colour(lit, lit, lit));
    }
}

TEST(ImageMap, ThePatternReadsBrightnessIndexOrAlpha) {
    // At (0.9, 0.85) the indexed picture shows entry 2, red, with brightness 0.299. The PPM has no
    // palette, so use_index falls back to the brightness of green, 0.587. In the 12-wide function
    // picture 0.9 * 11 = 9.9 selects column 9, and x grows by 0.1 a column.
    const std::pair<const char*, double> cases[] = {
        {R"(tga "indexed.tga")", 0.299},    {R"(tga "indexed.tga" use_index)", 2.0 / 255},
        {R"("four.ppm" use_index)", 0.587}, {"function 4, 4 { pigment { rgbt <1, 1, 1, 0.3> } } use_alpha", 0.3},
        {"function 12, 12 { x }", 0.9},  // column 9 of the 11 that are mapped
        {"function 12, 12 { y }", 0.2},  // rows count from the top
        {"function 2, 2 { x + 0.5 }", 0.5},
    };
    for (const auto& [body, value] : cases) {
        EXPECT_NEAR(Pigment_At("image_pattern { "s + body + " }", Vector3{0.9, 0.85, 0}, pictures).red, value, 1e-4)
            << body;
    }
}

TEST(ImageMap, ACopiedPictureSurvivesBeingReplaced) {
    Setting setting = pictures;
    // Other starts as a copy of Picture and then takes another image. If that freed a picture both
    // share, Picture could no longer give red.
    setting.prelude = R"(#declare Picture = pigment { image_map { ppm "four.ppm" } }
                         #declare Other = pigment { Picture image_pattern { tga "indexed.tga" } })";
    EXPECT_THAT(Pigment_At("Picture", Vector3{0.25, 0.75, 0}, setting), Is_Colour(1, 0, 0));
}

TEST(ImageMap, AMaterialMapChoosesByIndexOrRed) {
    const std::string textures = " texture { pigment { rgb x } } texture { pigment { rgb y } } } }";
    const std::string indexed = R"(texture { material_map { tga "indexed.tga")" + textures;
    // Index 1 picks the second texture; index 2 goes past the end of the two and wraps round to
    // the first.
    EXPECT_THAT(Wall(indexed, 0.5, 0.5, pictures).centre(), Is_Colour(0, 1, 0));
    EXPECT_THAT(Wall(indexed, 0.9, 0.5, pictures).centre(), Is_Colour(1, 0, 0));

    std::string ramp = "P3 256 1 255\n";
    for (int byte = 0; byte < 256; ++byte) ramp += std::to_string(byte) + " 0 0\n";
    const RunResult run = Render(R"(camera { orthographic location <0.5, 0.5, -1> right x up y }
                                    #default { finish { ambient 1 } }
                                    plane { z, 0 texture { material_map { ppm "ramp.ppm")" +
                                     textures + "}",
                                 "+W256 +H1", {{"ramp.ppm", ramp}});
    // Neighbouring bytes choose different textures, so a byte that slips by one on its way through
    // a colour shows up.
    for (int byte = 0; byte < 256; ++byte) ASSERT_EQ(run.pixel(byte, 0).green, byte % 2) << byte;
}

TEST(ImageMap, ABumpMapTiltsTheNormalDownhill) {
    // Two pixels apart the heights differ by 0.2 times the bump size.
    EXPECT_THAT(Normal_At("bump_map { function 12, 12 { x } bump_size 3 }", 0.5, 0.5),
                Is_Near(Normalised({-0.6, 0, -2}), 1e-3));
    // The pixels on either side have indices 0 and 2, a rise of 2 * 0.5 = 1 across two pixels.
    EXPECT_THAT(Normal_At(R"(bump_map { tga "indexed.tga" use_index bump_size 0.5 })", 0.5, 0.5, pictures),
                Is_Near(Normalised({-1, 0, -2}), 1e-3));
    EXPECT_THAT(Normal_At("bump_map { function 1, 1 { x } interpolate 2 }"), Is_Near(Vector3{0, 0, -1}, 1e-3));
}

TEST(ImageMap, MistakesAreReported) {
    const std::pair<const char*, const char*> cases[] = {
        {"sphere", "Expected 'map file spec'"},
        {R"(pot "two.gif")", "File type not supported here."},
        {R"(ppm "four.ppm" repeat <0, 1>)", "Zero or Negative Image Repeat Vector."},
        {R"(ppm "four.ppm" filter 0, 1)", "Keyword 'filter' cannot be used with non color-mapped image."},
        {R"(ppm "four.ppm" red 1)", "Expected 'filter or transmit'"},
        {R"(tga "indexed.tga" transmit 3, 1)", "TRANSMIT color register value out of range."},
        {"function 4, 4 x", "Missing { after 'expression'"},
        {"function 4, 4 { transform { scale 2 } }", "Unsupported function type in function image."},
        {"function -4, 1e30 { x }", "Illegal size of function image"},
    };
    for (const auto& [body, message] : cases) {
        EXPECT_THAT(Wall("pigment { image_map { "s + body + " } }", 0, 0, pictures), Fails_With(message)) << body;
    }
    EXPECT_THAT(Wall(R"(pigment { image_map { <1, 0, 0> ppm "four.ppm" } })", 0, 0, pictures),
                Warns("Old style orientation vector"));
}

}  // namespace
}  // namespace corvel::test
