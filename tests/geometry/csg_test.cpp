/*
 * Checks constructive solid geometry by running small scenes and reading what the engine reports.
 * Two helpers write a probe in the scene language and return its debug text: crossings walks a ray
 * along x, and extent prints the bounding corners. The other tests look at the colour in the
 * middle of a picture or at the printed statistics.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

// On the x axis this sphere runs from -2.5 to 0.5 and the right one from -0.5 to 2.5, so they
// overlap between -0.5 and 0.5.
const std::string left = "sphere { -x, 1.5 } ";
const std::string right = "sphere { x, 1.5 } ";

// The x of every surface that a ray along the x axis meets.
std::string crossings(const std::string& object) {
    // A miss leaves N at zero, which ends the loop, so an object that is never met gives an empty
    // string. Each new ray starts 0.01 beyond the last hit so as not to find it again; surfaces
    // closer together than that can be passed over.
    return Parse("#declare O = " + object + R"(
        #declare N = <0, 0, 0>;
        #declare P = trace(O, -9 * x, x, N);
        #while (vlength(N) > 0)
            #debug concat(str(P.x, 0, 1), " ")
            #declare P = trace(O, P + 0.01 * x, x, N);
        #end)")
        .debug;
}

std::string extent(const std::string& object) {
    return Parse("#declare O = " + object +
                 R"( #debug concat(vstr(3, min_extent(O), ",", 0, 0), " ", vstr(3, max_extent(O), ",", 0, 0)))")
        .debug;
}

TEST(Csg, EachKindKeepsItsOwnSurfaces) {
    EXPECT_EQ(crossings("union { " + left + right + "}"), "-2.5 -0.5 0.5 2.5 ");
    EXPECT_EQ(crossings("merge { " + left + right + "}"), "-2.5 2.5 ");
    EXPECT_EQ(crossings("intersection { " + left + right + "}"), "-0.5 0.5 ");
    EXPECT_EQ(crossings("difference { " + left + right + "}"), "-2.5 -0.5 ");
    // Inverting twice keeps the solid but drops the inner surfaces, as a merge does.
    EXPECT_EQ(crossings("union { " + left + right + "inverse inverse }"), "-2.5 2.5 ");
    EXPECT_EQ(crossings("union { " + left + right + "clipped_by { plane { x, 0 } } }"), "-2.5 -0.5 ");
    EXPECT_EQ(crossings("intersection { " + left + "light_source { 0, 1 } }"), "-2.5 0.5 ");
    // The bound lies away from the ray, so the left sphere is never tried and only the right one's
    // surfaces remain.
    EXPECT_EQ(crossings("union { sphere { -x, 1.5 bounded_by { sphere { 5 * y, 1 } } } " + right + "}"), "-0.5 2.5 ");
}

TEST(Csg, TheWallOfAGrazedIsosurfaceIsTestedAgainstTheOtherMembers) {
    // The function is negative everywhere, so the surface is the container's walls at x = 0 and
    // 0.25, closer together than the accuracy. The other sphere starts at x = 4, so neither wall
    // may count.
    const std::string sliver =
        "isosurface { function { -1 } accuracy 0.5 contained_by { box { <0, -1, -1>, <0.25, 1, 1> } } }";
    EXPECT_EQ(crossings("intersection { sphere { 5 * x, 1 } " + sliver + "}"), "");
}

TEST(Csg, OnlyMembersThatHoldTheirInsideNarrowAnIntersection) {
    const std::string cube = "box { -4, 4 } ";
    EXPECT_EQ(extent("intersection { " + cube + "sphere { 0, 2 } plane { y, 1 } }"), "-2,-2,-2 2,1,2");
    EXPECT_EQ(extent("intersection { " + cube + "plane { y, 0 rotate 90 * z translate 2 * x } }"), "2,-4,-4 4,4,4");
    // The first and third hold all space outside the unit sphere, and the merge holds all space. A
    // box around their surfaces says nothing about their inside, and narrowing by it would cut
    // solid away.
    for (const std::string member : {"sphere { 0, 1 inverse }", "disc { 0, y, 1 }", "quadric { -1, 0, 0, 1 }",
                                     "merge { sphere { 0, 1 inverse } sphere { 0, 2 } }"}) {
        EXPECT_EQ(extent("intersection { " + cube + member + "}"), "-4,-4,-4 4,4,4") << member;
        EXPECT_EQ(extent("box { -4, 4 clipped_by { " + member + "} }"), "-4,-4,-4 4,4,4") << member;
    }
}

TEST(Csg, AMemberHiddenFromTheCameraStillCastsItsShadow) {
    for (const std::string kind : {"union { split_union off", "merge {"}) {
        // Splits after the brace, so that split_union off follows the members.
        const std::size_t body = kind.find('{') + 1;
        const RunResult run = Render(
            "camera { location -5 * z angle 1 } light_source { -9 * z, 1 }"
            "plane { -z, -5 pigment { rgb 1 } }" +
            kind.substr(0, body) + "sphere { 0, 1 no_image } sphere { 9 * x, 1 } pigment { red 1 }" +
            kind.substr(body) + "}");
        EXPECT_THAT(run.centre(), Is_Colour(0.1, 0.1, 0.1)) << kind;
    }
}

TEST(Csg, ACutawayShowsTheMeanOfTheSolidsItCutsThrough) {
    // The plane removes the near half, so the centre shows the cut at z = 0. That point lies in
    // the red and blue spheres but not in the green one: half red, half blue.
    const RunResult run = Render(R"(
        camera { location -5 * z angle 1 }
        #default { finish { ambient 1 } }
        difference {
            union { sphere { 0, 1 pigment { red 1 } } sphere { 0, 2 pigment { blue 1 } } sphere { 9, 1 pigment { green 1 } } }
            plane { z, 0 }
            cutaway_textures
        })");
    EXPECT_THAT(run.centre(), Is_Colour(0.5, 0.0, 0.5));
}

TEST(Csg, AFullStackDropsHitsAndSaysSo) {
    // A ray through the middle enters and leaves 35 nested spheres, 70 hits in all. With
    // split_union off they belong to one object.
    const std::string shells =
        "camera { location -99 * z angle 0.1 } union { #declare I = 1; #while (I <= 35) "
        "sphere { 0, I } #declare I = I + 1; #end split_union off }";
    EXPECT_THAT(Parse(shells).statistics, testing::ContainsRegex("I-Stack overflows: +7\n"));
    EXPECT_THAT(Parse("global_settings { max_intersections 71 }" + shells).statistics,
                testing::Not(testing::HasSubstr("I-Stack")));
}

}  // namespace
}  // namespace corvel::test
