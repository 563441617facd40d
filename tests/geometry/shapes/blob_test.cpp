/*
 * Checks blobs against shapes, sums and colours that can be worked out by hand. Most solids come
 * from the blob helper, whose threshold puts the surface of a lone component of strength 1 at half
 * its radius. The tests compare whole solids, single hits and bounds, then rendered colours, and
 * last the parser's messages.
 */
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

// (1 - r^2)^2 = 0.5625 at r = 0.5.
TracedShape blob(const std::string& items) {
    return {"blob { threshold 0.5625 " + items + " }"};
}

TEST(Blob, OneComponentIsItsAnalyticTwin) {
    // Each twin has half the component's radius. In the third, the centre x goes to -2 * x, turns
    // to -2 * y and moves to <0, -2, 1>, while the radius doubles to 1. In the last, strengths 2
    // and -1 at one place add up to 1.
    const std::pair<const char*, const char*> twins[] = {
        {"sphere { <1, 2, 3>, 1, 1 }", "sphere { <1, 2, 3>, 0.5 }"},
        {"component 1, 1, <1, 2, 3> sturm hierarchy off", "sphere { <1, 2, 3>, 0.5 }"},
        {"sphere { x, 1, strength 1 scale -2 rotate 90 * z translate z }", "sphere { <0, -2, 1>, 1 }"},
        {"sphere { 0, 1, 1 scale <3, 1, 0.5> rotate <10, 45, 35> } rotate 20 scale <1, 2, 1>",
         "sphere { 0, 0.5 scale <3, 1, 0.5> rotate <10, 45, 35> rotate 20 scale <1, 2, 1> }"},
        {"cylinder { 0, <1, 2, 1>, 1, 1 }",
         "merge { cylinder { 0, <1, 2, 1>, 0.5 } sphere { 0, 0.5 } sphere { <1, 2, 1>, 0.5 } }"},
        {"sphere { 0, 1, 2 } sphere { 0, 1, -1 } inverse", "sphere { 0, 0.5 inverse }"},
    };
    for (const auto& [items, twin] : twins) Expect_Same_Solid(blob(items), {twin}, 1e-5, 1e-4);
}

TEST(Blob, HierarchyChangesNothing) {
    // Every fifth component is negative. The seed is set inside the text, so both blobs get the
    // same places. The text ends in a space because "hierarchy off" is joined straight on to it.
    const std::string items = R"(
        #local R = seed(7); #local I = 0;
        #while (I < 60)
            sphere { 0, 1, (mod(I, 5) = 0 ? -1 : 2) scale <1.5, 0.3, 0.3> rotate 360 * <rand(R), rand(R), rand(R)>
                     translate 4 * <rand(R), rand(R), rand(R)> }
            #local I = I + 1;
        #end )";
    Expect_Same_Solid(blob(items), blob(items + "hierarchy off"), 1e-7, 1e-6);
}

TEST(Blob, TreeKeepsTheTipsOfADiagonalNeedle) {
    // The field falls to 0.01 at r = 0.949, so the needle is 9.49 long on either side and its tip
    // lies near x = y = 6.71. The point 6.3, 6.3 is 8.91 from the centre, just within it.
    const TracedShape needle{"blob { threshold 0.01 sphere { 0, 1, 1 scale <10, 0.5, 0.5> rotate 45 * z } }"};
    EXPECT_TRUE(needle.hit({6.3, 6.3, -5}, {0, 0, 1}));
    EXPECT_TRUE(needle.holds({6.3, 6.3, 0}));
}

TEST(Blob, FindsTheFirstCrossingAmongNegativeComponents) {
    const TracedShape shape =
        blob("sphere { 0, 2, 1.5 } sphere { <0.6, 0, -0.5>, 1, -2 } sphere { <-0.5, 0.4, 0>, 0.8, -3 }");
    const std::vector<TestRay> rays = Rays_Into({Uniform_Vector(-1.0), Uniform_Vector(1.0)}, 3000);
    const std::vector<TracedHit> hits = shape.hits(rays);
    // Repeats the blob's three components, so a change to one list must be made in the other. The
    // clamp at 0 matters: beyond the radius the bracket is negative, and its square would grow
    // again.
    const auto field = [](const Vector3& p) {
        const auto part = [&](const Vector3& centre, double radius, double strength) {
            return strength * std::pow(std::max(0.0, 1.0 - Length_Squared(p - centre) / (radius * radius)), 2);
        };
        return part({}, 2, 1.5) + part({0.6, 0, -0.5}, 1, -2) + part({-0.5, 0.4, 0}, 0.8, -3);
    };
    int skipped = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const double depth = hits[i] ? Distance(hits[i].point, rays[i].origin) : 10.0;
        // Walks from 4 up to the reported hit, or up to 10 after a miss, and counts the places
        // where the field is already over the threshold. The limit is slightly above 0.5625, so
        // that rounding at the surface does not count.
        for (double t = 4.0; t < depth; t += 0.01) skipped += field(rays[i].origin + t * rays[i].direction) > 0.563;
    }
    EXPECT_EQ(skipped, 0);
}

TEST(Blob, ReportsLaterCrossingsWithinCsg) {
    // The plane takes away everything below z = 1 and with it the first ball. The ray's crossings
    // at -0.5 and 0.5 are thus rejected, and the blob must also report the one at 2.5.
    const TracedShape cut{"difference { " + blob("sphere { 0, 1, 1 } sphere { 3 * z, 1, 1 }").text +
                          " plane { z, 1 } }"};
    EXPECT_THAT(cut.hit({0, 0, -5}, {0, 0, 1}).point, Lies_At(0, 0, 2.5, 1e-6));
}

TEST(Blob, NegativeComponentsDoNotWidenTheBox) {
    // A negative component can only lower the field. The box reaches the positive component's full
    // radius of 1, not the surface at 0.5.
    EXPECT_THAT(blob("sphere { 0, 1, 1 } sphere { x, 5, -0.1 }").extent().upper, Lies_At(1, 1, 1, 1e-5));
}

TEST(Blob, MixesComponentTexturesByTheirFields) {
    // Both components share centre and radius, so their fields stand at 3 to 1 everywhere. The
    // second has no pigment and takes the blob's blue: three quarters red, one quarter blue.
    const RunResult run = Render(Unit_Square_View(R"(
        blob { threshold 0.5 sphere { 0, 2, 3 pigment { rgb x } } sphere { 0, 2, 1 }
               pigment { rgb z } translate <0.5, 0.5, 0> })"));
    EXPECT_THAT(run.centre(), Is_Colour(0.75, 0, 0.25));
}

TEST(Blob, AClearComponentLetsLightThrough) {
    const auto wall_behind = [](const std::string& pigment) {
        // The blob hangs behind the camera, between light and wall, so only its shadow is seen.
        // Without ambient light the wall is black or fully lit. The blob's own pigment is opaque,
        // so light passes only if the component's pigment is used.
        return Render(
                   "camera { location -z } light_source { -9 * z, 1 } plane { z, 0 pigment { rgb 1 } finish { ambient "
                   "0 diffuse 1 } }"
                   "blob { threshold 0.1 sphere { -5 * z, 2, 1 pigment { " +
                   pigment + " } } pigment { rgb 1 } }")
            .centre();
    };
    EXPECT_THAT(wall_behind("rgb 1"), Is_Colour(0, 0, 0));
    EXPECT_THAT(wall_behind("rgbt 1"), Is_Colour(1, 1, 1, 0.01));
}

TEST(Blob, Complaints) {
    EXPECT_THAT(Parse("blob { }"), Fails_With("Need at least one component in a blob."));
    EXPECT_THAT(Parse("blob { cylinder { x, x, 1, 1 } }"), Fails_With("Degenerate cylindrical component in blob."));
    // A component of radius 0 brings only a warning here, beside a sound one.
    EXPECT_THAT(Parse("blob { sphere { 0, 0, 1 } sphere { 0, 1, 2 } }"), Warns("Degenerate Blob element"));
}

}  // namespace
}  // namespace corvel::test
