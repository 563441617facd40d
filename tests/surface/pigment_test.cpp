/*
 * Checks what scene text makes of pigments and of bumpy normals by comparing measured results with
 * values worked out by hand. Pigments are mostly evaluated as functions through Pigment_At; cases
 * that depend on a surface or on a quality level are rendered with Wall instead. Normals come from
 * Normal_At and are compared with smooth or with the prediction of tilted_by_slope. Many expected
 * normals rely on its default sample point, (0.25, 0.25), so changing that default would
 * invalidate them.
 */
#include <string>

#include "surface/probes.h"

namespace corvel::test {
namespace {

TEST(Pigment, MapsListsAndAveragesGiveTheirColours) {
    // Between two map entries the colours blend linearly: 0.3 lies 0.1 / 0.4 = 0.25 of the way
    // from 0.2 to 0.6, hence {0.75, 0.25, 0}. Below the first entry its colour holds, and two
    // entries at 0.6 make a sharp jump. In the nested map the outer scale turns 1.0 into 0.5, the
    // inner scale turns that into 0.25, and the outer blend halves it to 0.125. Average weights
    // are relative, 1 and 3 giving quarters, and weights that cancel give black.
    const std::tuple<const char*, double, Vector3> cases[] = {
        {"gradient x color_map { [0.2 rgb x] [0.6 rgb y] [0.6 rgb z] [1 rgb 1] }", 0.1, {1, 0, 0}},
        {"gradient x color_map { [0.2 rgb x] [0.6 rgb y] [0.6 rgb z] [1 rgb 1] }", 0.3, {0.75, 0.25, 0}},
        {"gradient x color_map { [0.2 rgb x] [0.6 rgb y] [0.6 rgb z] [1 rgb 1] }", 0.8, {0.5, 0.5, 1}},
        {"gradient x color_map { [0, 0.5 color red 1 color green 1] [0.5, 1 color green 1 color blue 1] }",
         0.75,
         {0, 0.5, 0.5}},
        {"gradient x color_map { Shades }", 0.5, {0.5, 0, 0}},
        {"gradient x pigment_map { [0 rgb 0] [1 gradient x scale 2] } scale 2", 1.0, {0.125, 0.125, 0.125}},
        {"average pigment_map { [Reddish] [3 rgb z] }", 0.0, {0.25, 0, 0.75}},
        {"average pigment_map { [1 rgb x] [-1 rgb z] }", 0.0, {0, 0, 0}},
        {"checker", 0.5, {0, 0, 1}},
        {"checker rgb 1", 1.5, {0, 1, 0}},
        {"checker pigment { rgb x }, pigment { gradient x }", 1.5, {0.5, 0.5, 0.5}},
        {"object { sphere { 0, 1 } rgb x, rgb z }", 0.5, {0, 0, 1}},
        {"marble", 0.475, {0, 0, 0}},
        {"wood", 0.1, {0.666, 0.312, 0.2}},
        {"Striped onion", 0.125, {0.25, 0, 0}},  // keeps the frequency and the map
    };
    // Order matters inside this text: Striped refers to Shades, so Shades has to be declared
    // before it.
    const Setting setting{.prelude = R"(#declare Shades = color_map { [0 rgb 0] [1 red 1] }
                                        #declare Reddish = pigment { rgb x }
                                        #declare Striped = pigment { gradient y frequency 2 color_map { Shades } })"};
    for (const auto& [body, x, expected] : cases) {
        EXPECT_THAT(Rgb(Pigment_At(body, Vector3{x, 0.0, 0.0}, setting)), Is_Near(expected, 1e-5)) << body;
    }
}

TEST(Pigment, UvMappingUsesTheSurfaceAndSoFailsInAFunction) {
    // The wall supplies its own height as the second surface coordinate, so y = 0.7 comes out as
    // grey 0.7.
    EXPECT_THAT(Wall("pigment { uv_mapping gradient y }", 0.1, 0.7).centre(), Is_Colour(0.7, 0.7, 0.7));
    // A function is given only a point in space, with no surface to take coordinates from, so the
    // mapping has to be refused.
    EXPECT_THAT(Parse("#declare F = function { pigment { uv_mapping rgb 1 } } #declare C = F(0, 0, 0);"),
                Fails_With("cannot be used as part of a pigment function"));
}

TEST(Pigment, QuickColourReplacesItOnlyAtLowQuality) {
    const std::string pigment = "pigment { bozo quick_color rgb y color_map { [0 rgb x] } frequency 2 }";
    EXPECT_THAT(Wall(pigment).centre(), Is_Colour(1, 0, 0));
    EXPECT_THAT(Wall(pigment, 0, 0, {.options = "+Q5"}).centre(), Is_Colour(0, 1, 0));
    // A whole new pigment discards the earlier quick colour too; otherwise this would still be
    // green at +Q5.
    EXPECT_THAT(Wall(pigment + " pigment { rgb z }", 0, 0, {.options = "+Q5"}).centre(), Is_Colour(0, 0, 1));
}

const Vector3 smooth{0.0, 0.0, -1.0};

// Sampling a slope s at the corners of a tetrahedron gives 4/3 s, and the whole is scaled by -amount / 10.
Vector3 tilted_by_slope(double slope, double amount = 1.0) {
    // For slope 1 and amount 1 the vector before normalising is (-0.1333, 0, -1). Halving the
    // slope or the amount halves only its x part.
    return Normalised({-4.0 / 3.0 * slope * amount / 10.0, 0.0, -1.0});
}

TEST(Normal, PatternsTiltTheNormalDownhill) {
    // The wall is sampled at x = y = 0.25. Uniform scaling leaves the tilt alone, while stretching
    // x only, or no_bump_scale, halves it. The slope map rises from 0 to 1 along a cubic with flat
    // ends, whose slope at 0.25 is 6 * 0.25 * 0.75 = 1.125. In the gradient y map the weights are
    // 0.75 and 0.25, and a checker shifted by one cell shows its untouched default.
    const std::pair<const char*, Vector3> cases[] = {
        {"gradient x, 1", tilted_by_slope(1)},
        {"gradient x bump_size -2 accuracy 0.005", tilted_by_slope(1, -2)},
        {"gradient x, 1 accuracy 0", smooth},
        {"gradient y, 1 rotate -90 * z", tilted_by_slope(1)},
        {"gradient x, 1 scale 2", tilted_by_slope(1)},
        {"gradient x, 1 scale <2, 1, 1>", tilted_by_slope(0.5)},
        {"gradient x, 1 scale 2 no_bump_scale", tilted_by_slope(0.5)},
        {"gradient x, 1 accuracy 0.001 slope_map { [0 <0, 0>] [1 <1, 0>] }", tilted_by_slope(6 * 0.25 * 0.75)},
        {"gradient x, 1 slope_map { [0.5 <1, 1>] }", smooth},
        {"average normal_map { [gradient x, 1] [gradient x, -1] }", smooth},
        {"average normal_map { [1 gradient x, 1] [-1 bumps] }", smooth},
        {"gradient y normal_map { [0 gradient x, 1] [1 bumps 0] }",
         Normalised(0.75 * tilted_by_slope(1) + 0.25 * smooth)},
        {"checker normal { gradient x, 1 }", tilted_by_slope(1)},
        {"checker normal { gradient x, 1 } translate x", smooth},
        {"uv_mapping gradient x, 1", tilted_by_slope(1)},
        {"bumps 0 scale <1, 2, 3> warp { turbulence 1 } rotate <20, 30, 40>", smooth},
        {"quilted 1 control0 0 control1 0", Normalised(smooth + Vector3{-0.25, -0.25, -0.5} * 1.1547 * 0.2296)},
    };
    for (const auto& [body, expected] : cases) EXPECT_THAT(Normal_At(body), Is_Near(expected, 1e-3)) << body;
}

TEST(Normal, OldScenesDoNotTurnBumpsWithTheirPattern) {
    const Setting old{.prelude = "#version 3.1;"};
    // Under the old version the bump is not rescaled with its pattern, so twice the width means
    // half the slope, as with no_bump_scale.
    EXPECT_THAT(Normal_At("gradient x, 1 scale 2", 0.25, 0.25, old), Is_Near(tilted_by_slope(0.5), 1e-3));
}

TEST(Normal, EachOwnFormulaTiltsInProportionToItsAmount) {
    for (const std::string kind : {"bumps", "dents", "ripples", "waves", "wrinkles"}) {
        const Vector3 raised = Normal_At(kind + " 0.02", 0.3, 0.8) - smooth;
        const Vector3 sunk = Normal_At(kind + " -0.02", 0.3, 0.8) - smooth;
        // Without this check a kind that did nothing would pass the next one, since zero is within
        // zero of its own negative.
        EXPECT_GT(Length(raised), 1e-4) << kind;
        // Normalising makes the tilt only nearly proportional to the amount, so opposite amounts
        // are allowed to differ by a tenth of the deviation.
        EXPECT_THAT(sunk, Is_Near(-raised, 0.1 * Length(raised))) << kind;
    }
}

TEST(Normal, FacetsAreFlat) {
    // Without coords the facet is chosen by the direction of the surface, which a plane has in
    // common everywhere, so even distant points must agree.
    const Vector3 directional = Normal_At("facets size 0.2");
    EXPECT_GT(Distance(directional, smooth), 1e-3);
    EXPECT_THAT(Normal_At("facets size 0.2", 7.0, 3.0), Is_Near(directional, 1e-4));

    // With coords the facet depends on position: a point 0.01 away stays on the same facet, while
    // one near (20, 20) lands on another.
    const Vector3 spatial = Normal_At("facets coords 0.3 size 5");
    EXPECT_THAT(Normal_At("facets coords 0.3 size 5", 0.26, 0.26), Is_Near(spatial, 1e-4));
    EXPECT_GT(Distance(Normal_At("facets coords 0.3 size 5", 20.0, 20.0), spatial), 1e-3);
}

}  // namespace
}  // namespace corvel::test
