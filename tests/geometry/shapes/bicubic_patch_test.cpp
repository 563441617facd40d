/*
 * Compares bicubic patches with surfaces and heights that are known exactly. The patch helper
 * writes one saddle, or a flat square when bend is 0, and the tests vary the keywords before its
 * points and the modifiers after them. Because the engine approximates a patch by triangles, the
 * height in the middle tells whether it was divided.
 */
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

// The saddle z = bend * x * y over the unit square, with u along x.
TracedShape patch(const std::string& keys, double bend, const std::string& modifiers = "") {
    // Control points at even thirds make x and y linear in u and v, so the surface is exactly the
    // saddle and not merely near it. Each point brings its own leading comma, so keys must not end
    // in one.
    std::string points;
    for (const double x : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) {
        for (const double y : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) points += ", " + Vector_Text({x, y, bend * x * y});
    }
    return {"bicubic_patch { " + keys + points + " " + modifiers + " }"};
}

TEST(BicubicPatch, BothTypesApproachTheTrueSurfaceAtAnySize) {
    for (const double size : {1.0, 0.001}) {
        // The quadric reads z - x * y = 0, the same saddle, clipped to the unit square with a
        // little room in z. The first tolerance shrinks with the size, so the small patch is held
        // to the same relative precision.
        const std::string placement = String_Printf(" rotate 25 scale %g", size);
        const TracedShape saddle{"quadric { 0, -x, z, 0 clipped_by { box { <0, 0, -0.01>, <1, 1, 1.01> } }" +
                                 placement + " }"};
        for (const std::string keys : {"type 0 u_steps 6 v_steps 7", "type 1 u_steps 7 v_steps 6",
                                       "type 1 flatness 1e-8 accuracy 1 u_steps 6 v_steps 6"}) {
            Expect_Same_Surface(patch(keys, 1.0, placement), saddle, 1e-3 * size, 1e-3);
        }
    }
}

TEST(BicubicPatch, StepsAndFlatnessLimitTheDivision) {
    // The saddle is 0.25 high in the middle. Undivided, it is two triangles whose shared edge
    // joins the corners at heights 0 and 1, which gives 0.5. One step in u puts an edge at x = 0.5
    // from height 0 to 0.5, which gives 0.25. A flatness of 2 or 5 exceeds the bend, so no
    // division takes place.
    const auto middle_of = [](const std::string& keys) {
        return patch(keys, 1.0).hit({0.5, 0.5, -1}, {0, 0, 1}).point.z;
    };
    EXPECT_NEAR(middle_of("type 1"), 0.5, 1e-9);
    EXPECT_NEAR(middle_of("type 0 u_steps 1"), 0.25, 1e-9);
    EXPECT_NEAR(middle_of("type 1 flatness 2 u_steps 1e9 v_steps 4"), 0.5, 1e-9);
    EXPECT_NEAR(middle_of("1, 3, 3"), 0.25, 1e-9);
    EXPECT_NEAR(middle_of("2, 5, 3, 3"), 0.5, 1e-9);
}

TEST(BicubicPatch, ACopyThatIsMovedAfterUseIsDividedAfresh) {
    // The trace puts First to use before it is copied. Triangles kept from that use would leave
    // the hit at z = 0 instead of 1.
    const TracedShape moved{
        "object { First translate z }",
        {},
        "#declare First = " + patch("type 1", 0.0).text + "#declare Used = trace(First, <0.5, 0.4, -1>, z);"};
    EXPECT_THAT(moved.hit({0.5, 0.4, -1}, {0, 0, 1}).point, Lies_At(0.5, 0.4, 1, 1e-9));
}

TEST(BicubicPatch, IsClipped) {
    const TracedShape half = patch("type 1", 0.0, "clipped_by { plane { x, 0.5 } }");
    EXPECT_TRUE(half.hit({0.4, 0.5, -1}, {0, 0, 1}));
    EXPECT_FALSE(half.hit({0.6, 0.5, -1}, {0, 0, 1}));
}

TEST(BicubicPatch, UvVectorsPlaceTheTexture) {
    const auto u_at_pixel = [](const std::string& keys) {
        const TracedShape square =
            patch(keys, 0.0, "uv_mapping pigment { gradient x colour_map { [0 rgb 0] [1 rgb 1] } }");
        // The pixel's centre is x = 1.5 / 4 = 0.375 and y = 0.5 / 4 = 0.125, and red equals the
        // texture's u. By default u follows x; the given vectors make it 2 * y = 0.25.
        return Render(Unit_Square_View(square.text), "+W4 +H4").pixel(1, 3).red;
    };
    EXPECT_NEAR(u_at_pixel("type 0 u_steps 2 v_steps 1"), 0.375, 1e-4);
    EXPECT_NEAR(u_at_pixel("type 1 uv_vectors <0, 0>, <0, 1>, <2, 1>, <2, 0>"), 0.25, 1e-4);
}

TEST(BicubicPatch, Complaints) {
    EXPECT_THAT(Parse(patch("type 3", 0.0).text), Warns("Patch type no longer supported. Using type 1."));
    EXPECT_THAT(Parse(patch("1, 2, 2", 0.0).text), Warns("Should use keywords for bicubic parameters."));
    EXPECT_THAT(Parse(patch("u_steps 2", 0.0).text), Fails_With("Undefined bicubic patch type."));
}

}  // namespace
}  // namespace corvel::test
