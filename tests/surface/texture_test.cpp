/*
 * Tests texture, material and related surface statements as scene text, mostly by rendering a
 * one-pixel wall and comparing its colour, its warnings or its fatal message. A shared set of
 * declarations is placed ahead of the text each case adds, so cases can combine the same few
 * textures. Two tests go beyond the wall: one renders whole objects to follow how movements reach
 * a pigment added afterwards, and one works directly on shared Texture records. The remaining
 * tests pin down message texts, map length limits and behaviour under very deep nesting.
 */
#include "surface/texture.h"

#include <string>

#include "surface/probes.h"

namespace corvel::test {
namespace {

using namespace std::string_literals;

// Veil lets 0.75 of what lies beneath through, so over Red it shows 0.75 red and 0.25 blue. Ramp
// runs from red to green along x, so its colour reveals the x at which it was sampled: {0.75,
// 0.25, 0} means 0.25.
const std::string declarations = R"(
    #declare Red = texture { pigment { color rgb x } }
    #declare Green = texture { pigment { color rgb y } }
    #declare Veil = texture { pigment { color rgbt <0, 0, 1, 0.75> } }
    #declare Ramp = texture { gradient x texture_map { [0 Red] [1 Green] } }
    #declare Blue = pigment { color rgb z }
    #declare Dim = finish { ambient 0.5 diffuse 0 }
    #declare Veiled = material { texture { Red } texture { Veil } interior { ior 1.5 } }
)";

using ColourCases = std::initializer_list<std::pair<const char*, Vector3>>;

// Renders each case at (0.25, 0.25). A scene that fails to run ends the remaining cases of this
// call, because the fatal assertion returns from this helper, but not from the test that called
// it.
void expect_wall_colours(const std::string& prelude, ColourCases cases) {
    for (const auto& [modifiers, expected] : cases) {
        // The declarations come before the extra prelude, so a #version there governs only the
        // wall and the declarations are still read with the current syntax.
        const RunResult run = Wall(modifiers, 0.25, 0.25, {.prelude = declarations + prelude});
        ASSERT_THAT(run, Succeeds()) << modifiers;
        EXPECT_THAT(Rgb(run.centre()), Is_Near(expected, 1e-4)) << modifiers;
    }
}

TEST(Texture, EveryKindShowsItsColour) {
    // Later parts replace earlier ones: Blue takes over from the pigment of Red, and Dim halves it
    // to 0.5. Movements shift the sample, so Ramp scaled by 0.5 is read at 0.25 / 0.5 = 0.5, and
    // moved by -x / 2 it is read at 0.75. A pigment that replaces a scaled one takes over its
    // scale, which gives 0.5 rather than 0.25. Cells and tiles without a texture of their own fall
    // back to the default grey 0.3.
    expect_wall_colours(
        "#default { pigment { rgb 0.3 } }",
        {
            {"texture {}", {0.3, 0.3, 0.3}},
            {"texture { Red Dim Blue }", {0, 0, 0.5}},
            {"texture { Red } texture { Veil }", {0.75, 0, 0.25}},
            {"material { Veiled }", {0.75, 0, 0.25}},
            {"material { texture { Ramp } scale 0.5 }", {0.5, 0.5, 0}},
            {"texture { Ramp translate -x / 2 }", {0.25, 0.75, 0}},
            {"texture { pigment { rgb 1 } scale 0.5 pigment { gradient x } }", {0.5, 0.5, 0.5}},
            {"texture { average texture_map { [Red] [3 Green] } }", {0.25, 0.75, 0}},
            {"texture { checker texture { Red } translate x }", {0.3, 0.3, 0.3}},
            {"texture { uv_mapping Ramp }", {0.75, 0.25, 0}},
            {"texture { tiles { texture { Red } texture { Veil } tile2 texture { Green } } }", {0, 1, 0}},
            {"texture { tiles { texture { Red } texture { Veil } tile2 } translate x }", {0.75, 0, 0.25}},
            {"texture { tiles { texture { Red } tile2 } }", {0.3, 0.3, 0.3}},
        });
}

TEST(Texture, TheOldSyntaxTakesLooseKeywords) {
    // Colour, finish and normal keywords may stand directly in the texture here. A scale written
    // after a loose pattern still applies to it, so gradient x is read at 0.25 / 0.5 = 0.5, and a
    // texture name after a loose colour replaces that colour.
    expect_wall_colours(
        "#version 1.0",
        {
            {"texture { color red 1 ambient 0.5 phong 0 metallic }", {0.5, 0, 0}},
            {"texture { checker color red 1 color blue 1 translate x }", {0, 0, 1}},
            {"texture { gradient x scale 0.5 }", {0.5, 0.5, 0.5}},
            {"texture { marble color_map { [0 1 color red 0 color red 1] } }", {0.25, 0, 0}},
            {"texture { mandel 10 translate <-0.35, 0.25, 0> }", {0, 1, 1}},
            {"texture { Blue frequency 2 phase 1 }", {0, 0, 1}},
            {"texture { Blue ripples 0.5 frequency 2 ior 1.2 }", {0, 0, 1}},
            {"texture { color red 1 Ramp scale 0.5 }", {0.5, 0.5, 0}},
            {"texture { color rgbf <0, 0, 1, 0.75> } texture { color rgbf <1, 0, 0, 1> }", {0, 0, 0.25}},
        });
    // The version directive is the last thing before the wall, so the declared textures themselves
    // are not read in the old syntax.
    const auto old = [](const char* version, const char* body) {
        return Wall("texture { "s + body + " }", 0, 0, {.prelude = declarations + "#version " + version + "\n"});
    };
    EXPECT_THAT(old("1.0", "bozo"), Warns("Found 'bozo' that should be in 'pigment' statement."));
    EXPECT_THAT(old("2.0", "0.1 bozo"), Warns("Should use crand keyword in finish statement."));
    EXPECT_THAT(old("2.0", "bozo bumps 1 phase 1"), Warns("Cannot use phase with this normal."));
    EXPECT_THAT(old("2.0", "bozo Red"), Warns("Texture identifier overwriting previous values."));
    // Version 2.0 still accepts a loose pattern with a warning, but not a finish keyword at the
    // start of the texture.
    EXPECT_THAT(old("2.0", "ambient 1"), Fails_With("Expected 'pigment identifier'"));
    // Once a patterned texture has been named, a loose finish keyword can no longer follow it.
    EXPECT_THAT(old("2.0", "bozo Ramp ambient 1"), Fails_With("No matching }"));
}

TEST(Texture, UsingADeclarationLeavesItAsDeclared) {
    // Each sphere sits far from the line of sight and exists only to alter its own use of a
    // declaration before the wall uses the same name. If the scale of 7 leaked back into Ramp, the
    // wall would be read at 0.25 / 7, about 0.036, and look almost pure red instead of {0.75,
    // 0.25, 0}.
    expect_wall_colours(R"(sphere { 100, 1 texture { Red } }
                           sphere { 100, 1 texture { Ramp } scale 7 }
                           sphere { 100, 1 texture { Green } pigment { rgb 1 } }
                           sphere { 100, 1 })",
                        {
                            {"texture { Red pigment { gradient x } }", {0.25, 0.25, 0.25}},
                            {"texture { Ramp }", {0.75, 0.25, 0}},
                            {"texture { Green }", {0, 1, 0}},
                            {"pigment { checker }", {0, 0, 1}},
                        });
}

TEST(Texture, APatternAddedLaterIsMovedAsThePlainColourWas) {
    // This scene bypasses Wall, so it brings its own finish and camera. The single pixel looks
    // along x = 1, which makes the grey equal to 1 after all movements of the pigment have been
    // undone.
    const std::string prelude = R"(
        #default { finish { ambient 1 diffuse 0 } }
        #declare Tile = box { -1, 1 pigment { rgb 1 } }
        #declare Moved = object { Tile scale 2 }
        #declare Drop = blob { sphere { 0, 2, 9 } pigment { rgb 1 } }
        camera { orthographic location <1, 0, -9> })";
    // Undoing the movements of the second case in reverse takes x from 1 to 2, then 1, then 0.5,
    // then 0.25. In the third, the material scales only the texture, so 1 / 2 / 4 = 0.125. The
    // fourth uses Moved twice, and the plain copy behind must not disturb the patterned one, which
    // reads 1 / 2 = 0.5.
    const std::pair<const char*, double> cases[] = {
        {"object { Tile scale 4 pigment { gradient x } }", 0.25},
        {"object { Moved translate x / 2 scale 2 pigment { gradient x } translate -x }", 0.25},
        {"object { Tile material { scale 4 } pigment { gradient x } scale 2 }", 0.125},
        {"object { Moved pigment { gradient x } } object { Moved translate 9 * z }", 0.5},
        {"object { Drop scale 4 pigment { gradient x } }", 0.25},  // a blob's texture has been finished before
    };
    for (const auto& [object, grey] : cases) {
        EXPECT_THAT(Render(prelude + object, "+W1 +H1").centre(), Is_Colour(grey, grey, grey)) << object;
    }
}

using TextureRecord = EngineTest;

TEST_F(TextureRecord, APlainColourStaysSharedThroughMovingAndFinishing) {
    Shared<Texture> declared = Create_Texture();
    // The type is set before the two handles are taken, so both start from the same record and any
    // later difference comes from moving or finishing.
    Writable(declared).top_layer().pigment.type = Pattern_Type::Plain;
    Shared<Texture> first = declared, second = declared;
    Transform_Textures(second, Make_Scaling_Transform({1, 2, 3}));
    Transform_Textures(second, Make_Translation_Transform({1, 2, 3}));
    Post_Textures(first);
    Post_Textures(second);
    // A plain colour looks the same at every point, so neither scaling, translating nor finishing
    // is a reason to give one user a separate copy.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(Textures_Are_Opaque(first.get()));
}

TEST(SurfaceStatements, MistakesAreFatal) {
    // Several cases put a valid statement first to show that it does not excuse the second: a
    // color_map given to bozo does not count as the map average needs, and an earlier crackle does
    // not make solid acceptable for bozo. Others sit just outside a permitted range, such as
    // noise_generator 4 where 3 is the highest.
    const std::pair<const char*, const char*> cases[] = {
        {"texture { Ramp } texture { Red }", "Cannot layer over a patterned texture."},
        {"texture { Red } texture { Ramp }", "Cannot layer a patterned texture over another."},
        {"texture { bozo }", "Patterned texture must have texture_map."},
        {"texture { average }", "Average must have map."},
        {"texture { rgb 1 }", "Keyword 'color' can only be used in a pigment or density statement."},
        {"texture { tiles { texture { Red } } }", "Expected 'tile2'"},
        {"pigment { bozo color_map { [0 rgb 1] } } pigment { average }", "Average must have map."},
        {"normal { bozo slope_map { [0 <0, 1>] } } normal { average }", "Average must have map."},
        {"normal { scale 2 }", "No normal type given."},
        {"pigment { facets }", "Keyword 'facets' can only be used in a normal statement."},
        {"pigment { bozo accuracy 1 }", "accuracy can only be used with normal patterns."},
        {"pigment { bozo mortar 1 }", "Keyword 'mortar' cannot be used with non-brick."},
        {"pigment { crackle } pigment { bozo solid }", "Keyword 'solid' can only be used in a crackle statement."},
        {"pigment { magnet 1 mandel 9 exponent 3 }", "can only be used in a mandel or julia statement."},
        {"pigment { magnet 3 julia 0, 9 }", "Invalid magnet-julia pattern type found."},
        {"pigment { mandel 9 exterior 7, 1 }", "Invalid fractal pattern exterior type."},
        {"pigment { bozo noise_generator 4 }", "Value for noise_generator must be 0, 1, 2, or 3."},
        {"pigment { object { rgb 1 } }", "object or object identifier expected."},
        {"pigment { slope 0 }", "Zero length for both slope and gradient."},
        {"pigment { checker color_map { [0 rgb 1] } }", "Cannot use color_map with this pattern type."},
        {"pigment { bozo normal_map { [0 bumps] } }", "Keyword 'normal_map' can only be used in a normal statement."},
        {"normal { average slope_map { [0 <0, 1>] } }", "Keyword 'slope_map' cannot be used with this normal type."},
        {"pigment { bozo color_map {} }", "Must have at least one color in color map."},
        {"pigment { bozo color_map { [0 (<1, 1>)] } }", "Illegal expression syntax in color_map."},
        {"pigment { bozo pigment_map {} }", "Must have at least one entry in map."},
        // An entry that begins with anything an expression may begin with gives its weight first, a colour too.
        {"pigment { average pigment_map { [rgb x] [3 rgb z] } }", "Expected 'numeric expression', color keyword"},
        {"#declare C = rgb x; pigment { average pigment_map { [C] } }", "Float expected but vector or color"},
        {"#declare M = color_map { [0 rgb 1] } pigment { bozo pigment_map { M } }", "Wrong identifier type"},
        {"pigment { bozo warp { repeat <1, 1, 0> } }", "Can only repeat along 1 axis."},
        {"pigment { bozo warp { repeat 0 } }", "No axis specified in repeat."},
        {"pigment { bozo warp { bozo } }", "Expected 'warp type'"},
        {"finish { reflection { 1 fresnel 2 } }", "fresnel must be true or false"},
        {"finish { reflection { 1 bozo } }", "No matching } in 'reflection'"},
        {"interior { dispersion_samples 1 }", "Dispersion samples minimum is 2."},
        {"interior { media { method 4 } }", "Sample method choices are 1, 2, or 3."},
        {"interior { media { samples 5, 3 } }", "smaller than minimum number."},
        {"interior { media { confidence 1 } }", "Illegal confidence value in media."},
        {"interior { media { scattering { 1, 1 eccentricity 0.5 } } }", "Eccentricity cannot be used"},
        {"interior { media { density { checker density { rgb 1 } } } }", "Missing pigment"},
    };
    for (const auto& [modifiers, message] : cases) {
        // Each case runs as a scene of its own, since a fatal error ends the parse and would hide
        // the cases after it. The sample point does not matter, as no picture is expected.
        EXPECT_THAT(Wall(modifiers, 0, 0, {.prelude = declarations}), Fails_With(message)) << modifiers;
    }
}

TEST(SurfaceStatements, DoubtfulValuesWarn) {
    // These values are questionable but usable, so only the warning is checked, not the colour. In
    // the black hole case a radius of 1 means a width of 2, so a repeat distance of 1 is raised to
    // 2. The empty text shows that even a wall without modifiers is reported.
    const std::pair<const char*, const char*> cases[] = {
        {"pigment { scale 2 }", "Pigment type unspecified or not 1st item."},
        {"finish { roughness 0 }", "Zero roughness used."},
        {"finish { ior 1.5 }", "Index of refraction value should be specified in 'interior{...}' statement."},
        {"", "No pigment type given."},
        {"pigment { mandel 9 exponent 34 }", "Invalid mandel pattern exponent found."},
        {"pigment { slope { y, 0.2, 0.2 } }", "Zero slope range, ignoring."},
        {"pigment { bozo warp { black_hole 0, 1 repeat y } }", "repeat vector Y too small ; increased to 2"},
        {"interior { media { scattering { 6, 1 } } }", "Unknown atmospheric scattering type."},
    };
    for (const auto& [modifiers, message] : cases) EXPECT_THAT(Wall(modifiers), Warns(message)) << modifiers;
}

TEST(SurfaceStatements, MapsHaveALimitedLength) {
    // Writes entries at positions 0, 1, 2 and so on, so they are in ascending order and differ
    // only in position. Two entries give [0 rgb 1] [1 rgb 1].
    const auto wall = [](const char* map, int entries) {
        std::string text = "pigment { bozo "s + map + " {";
        for (int i = 0; i < entries; ++i) text += " [" + std::to_string(i) + " rgb 1]";
        return Wall(text + " } }");
    };
    // The two kinds of map stop at different lengths: 255 entries for colours, but 256 for
    // pigments. Testing both sides of each limit catches an error of one in either direction.
    EXPECT_THAT(wall("color_map", 255), Succeeds());
    EXPECT_THAT(wall("color_map", 256), Fails_With("Blend_Map too long."));
    EXPECT_THAT(wall("pigment_map", 256), Succeeds());
    EXPECT_THAT(wall("pigment_map", 257), Fails_With("The maximum is 256 entries per map."));
}

TEST(SurfaceStatements, EndlessNestingIsAnErrorRatherThanACrash) {
    std::string chain;
    // Five hundred keywords in one pigment add to the depth at every level, even though each round
    // names P only once.
    for (int i = 0; i < 500; ++i) chain += "uv_mapping ";
    // The three wrappings reach the inner pigment by different routes: as a map entry, as a
    // pattern, and through a run of prefixes. A limit on nesting has to hold for each of them.
    for (const std::string& wrapping : {"bozo pigment_map { [0 P] }"s, "pigment_pattern { P }"s, chain + "P"}) {
        // Every round of the loop declares P again around its previous value, so the nesting grows
        // by at least one level per round, towards 20000.
        const std::string prelude =
            "#declare P = pigment { rgb 1 } #declare N = 0; #while (N < 20000)"
            "#declare P = pigment { " +
            wrapping + " } #declare N = N + 1; #end";
        // Status 1 is required exactly, so neither a completed render nor some other abnormal
        // ending passes.
        EXPECT_EQ(Wall("pigment { P }", 0, 0, {.prelude = prelude}).status, 1);
    }
}

}  // namespace
}  // namespace corvel::test
