// Lathes, surfaces of revolution and prisms.
#include <cmath>

#include "geometry/shapes/shape_test.h"

namespace corvel::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

using SplineShapes = ShapeTest;

// The splines are chosen to reproduce the parabola exactly, which is why the hits can be held to
// 1e-7. The Bezier radii 1, 1, 4/3, 2, for example, are the parabola's own control values 1, 1, 2
// raised to a cubic.
TEST_F(SplineShapes, ALatheIsWholeForLevelAndNearlyLevelRays) {
    // Each has the radius 1 + y^2 between the heights 0 and 1.
    for (const char* text : {"lathe { quadratic_spline 3, <2, -1>, <1, 0>, <2, 1> }",
                             "lathe { quadratic_spline 3, <2, -1>, <1, 0>, <2, 1> sturm }",
                             "lathe { cubic_spline 4, <2, -1>, <1, 0>, <2, 1>, <5, 2> }",
                             "lathe { bezier_spline 4, <1, 0>, <1, 1 / 3>, <4 / 3, 2 / 3>, <2, 1> }"}) {
        const ObjectPtr lathe = make(text);
        Dice dice;
        for (int i = 0; i < 2000; ++i) {
            // Every tenth ray is exactly level. The others climb by 1e-12 to about 0.16, spread
            // evenly over the powers of ten, so that nearly vanishing leading coefficients come up
            // often.
            const Vector3 direction = Normalised({0.3, i % 10 == 0 ? 0.0 : std::pow(10.0, dice.between(-12, -0.8)), 1});
            // Lies within the wall, whose radius is above 1.1 at these heights. Starting 5 units
            // back puts the origin outside, so each ray must cross the wall twice.
            const Vector3 middle{dice.between(-0.8, 0.8), dice.between(0.35, 0.55), 0};
            const std::vector<Intersection> hits = Hits_Of(*lathe, {middle - 5 * direction, direction});
            ASSERT_THAT(hits, SizeIs(2)) << text << " climbing " << direction.y;
            for (const Intersection& hit : hits) {
                ASSERT_NEAR(std::hypot(hit.point.x, hit.point.z), 1 + hit.point.y * hit.point.y, 1e-7) << text;
            }
        }
    }
}

TEST_F(SplineShapes, ALevelRayThroughAJointCrossesItOnce) {
    // The joint <2, 0.7> belongs to two segments, and the ray runs exactly at its height. Radius 2
    // seen from z = -5 gives 3 and 7, and each must appear once although both segments touch it.
    const ObjectPtr lathe = make("lathe { cubic_spline 5, <0, -1>, <1, 0>, <2, 0.7>, <1, 2>, <0, 3> }");
    EXPECT_THAT(Depths_Of(*lathe, Ray_From({0, 0.7, -5}, {0, 0, 1})), Depths_Are({3, 7}));
}

TEST_F(SplineShapes, APointLevelWithACornerIsJudgedLikeItsNeighbours) {
    // At v = 1 the outline passes through one corner, on the right, and touches another, in the middle.
    const std::string points = "7, <1, 0>, <2, 0>, <3, 1>, <4, 0>, <5, 1>, <3, 3>, <1, 0>";
    const ObjectPtr lathe = make("lathe { " + points + " }");
    const ObjectPtr prism = make("prism { 0, 1, " + points + " }");
    // At v = 1 the left edge from <3, 3> to <1, 0> is at u = 1.67 and the right corner at u = 5,
    // so 2.0 and 4.0 are inside, on either side of the touching corner at u = 3.
    for (const double u : {1.2, 2.0, 4.0, 5.5}) {
        const bool inside = u > 1.5 && u < 5;
        EXPECT_EQ(Inside_Scene_Object({u, 1, 0}, *lathe), inside) << u;
        EXPECT_EQ(Inside_Scene_Object({u, 0.5, 1}, *prism), inside) << u;
        EXPECT_THAT(Hits_Of(*prism, Ray_From({u, 5, 1}, {0, -1, 0})), SizeIs(inside ? 2 : 0)) << u;
    }
}

TEST_F(SplineShapes, AnOutlineClosedOnlyWithinRoundingDoesNotLeak) {
    // The last point misses the first by 5e-11. The points tested below are level with both ends
    // of that gap and with its middle.
    const ObjectPtr prism = make("prism { 0, 1, 5, <1, 0>, <0, 1>, <-1, 0.5>, <0, -1>, <1, -5e-11> }");
    for (const double z : {0.0, -2e-11, -5e-11}) EXPECT_TRUE(Inside_Scene_Object({0, 0.5, z}, *prism)) << z;
}

TEST_F(SplineShapes, ANegativeRadiusSweepsTheSameCircle) {
    // The signed radius is y - 2, which passes through the axis at y = 2. At x = 0.5 the wall is
    // met at y = 2.5 and 1.5, and at y = 0.5 its radius is 1.5.
    const ObjectPtr lathe = make("lathe { 2, <-2, 0>, <1, 3> }");
    EXPECT_THAT(Extent_Of(lathe->bbox), Spans({-2, 0, -2}, {2, 3, 2}));
    EXPECT_THAT(Depths_Of(*lathe, Ray_From({0.5, 5, 0}, {0, -1, 0})), Depths_Are({2.5, 3.5}));
    EXPECT_THAT(Depths_Of(*lathe, Ray_From({-5, 0.5, 0}, {1, 0, 0})), Depths_Are({3.5, 6.5}));
    EXPECT_TRUE(Inside_Scene_Object({1.4, 0.5, 0}, *lathe));
    EXPECT_FALSE(Inside_Scene_Object({1.6, 0.5, 0}, *lathe));

    EXPECT_THAT(Extent_Of(make("sphere { 0, -1 }")->bbox), Spans({-1, -1, -1}, {1, 1, 1}));
}

TEST_F(SplineShapes, ALatheMayHaveMoreSegmentsThanSixteenBitsCount) {
    const ObjectPtr lathe =
        make("lathe { 70000 #declare N = 0; #while (N < 70000) , <N + 1, N> #declare N = N + 1; #end }");
    // The radius is the height plus 1, and this height falls in a segment whose index is beyond
    // 65535.
    EXPECT_THAT(Depths_Of(*lathe, Ray_From({0, 69000.5, 0}, {1, 0, 0})), Depths_Are({69001.5}));
}

// The slope of the squared radius at a point is 2 * r times the slope between its neighbours: 2 *
// 1 * (2 - 0) / (2 - 0) = 2 and 2 * 2 * (2 - 1) / (3 - 1) = 2.
TEST_F(SplineShapes, ASorsSquaredRadiusIsTheCubicThroughItsPoints) {
    // The squared radius runs from 1 to 4 with the slopes 2 and 2, so that halfway it is 2.5.
    const std::string sor = "sor { 4, <0, 0>, <1, 1>, <2, 2>, <2, 3> ";
    const Ray up = Ray_From({0.5, -5, 0}, {0, 1, 0});
    EXPECT_THAT(Depths_Of(*make(sor + "}"), Ray_From({0, 1.5, 0}, {1, 0, 0})), Depths_Are({std::sqrt(2.5)}));
    // The ray stays inside the wall, so it meets only the caps at y = 1 and y = 2, and nothing
    // once the shape is open.
    EXPECT_THAT(Depths_Of(*make(sor + "}"), up), Depths_Are({6, 7}));
    EXPECT_THAT(Depths_Of(*make(sor + "open }"), up), IsEmpty());
}

// Far off, a nearly level ray's cubic has a tiny leading term that still counts.
TEST_F(SplineShapes, ASorSeenFromFarOffIsWhereItIsSeenFromNearBy) {
    for (const char* text :
         {"sor { 4, <0, 0>, <1, 1>, <2, 2>, <2, 3> }", "sor { 4, <0, 0>, <1, 1>, <2, 2>, <2, 3> sturm }"}) {
        const ObjectPtr sor = make(text);
        for (const double climb : {1e-4, 3e-4, -2e-4}) {
            const Ray near = Ray_From({-5, 1.5, 0.3}, {1, climb, 0});
            // Depth counts in multiples of the direction, so moving the origin back by 1000
            // directions adds exactly 1000 to each depth.
            const Ray far{near.origin - 1000 * near.direction, near.direction};
            std::vector<double> depths = Depths_Of(*sor, near);
            ASSERT_THAT(depths, SizeIs(2)) << text;
            for (double& depth : depths) depth += 1000;
            EXPECT_THAT(Depths_Of(*sor, far), Depths_Are(depths, 1e-6)) << text << " climbing " << climb;
        }
    }
}

TEST_F(SplineShapes, ASorThatPinchesOffHasAFiniteBox) {
    // The squared radius is 1 at both ends with slopes -19 and 19, so halfway it would be 1 - 38 /
    // 8 = -3.75. There is no surface there for a ray to hit.
    const ObjectPtr sor = make("sor { 4, <20, 0>, <1, 1>, <1, 2>, <20, 3> }");
    EXPECT_THAT(Extent_Of(sor->bbox), Spans({-1, 1, -1}, {1, 2, 1}));
    EXPECT_THAT(Depths_Of(*sor, Ray_From({-5, 1.5, 0}, {1, 0, 0})), IsEmpty());
}

TEST_F(SplineShapes, ARayLeavingASturmSorFindsTheFarSide) {
    const ObjectPtr sor = make("sor { 4, <0, -3>, <1, -2>, <2, 2>, <1, 3> sturm }");
    Dice dice;
    for (int i = 0; i < 200; ++i) {
        const Ray ray = Ray_From({dice.between(-0.5, 0.5), 0, -3}, {0, dice.between(0.05, 0.2), 1});
        const std::vector<Intersection> hits = Hits_Of(*sor, ray);
        ASSERT_THAT(hits, SizeIs(2));
        // Starts again on the near wall: that wall must not be reported a second time, and the far
        // one must not be lost.
        ASSERT_THAT(Depths_Of(*sor, {hits[0].point, ray.direction}), Depths_Are({hits[1].depth - hits[0].depth}));
    }
}

TEST_F(SplineShapes, ACurvedPrismReportsThreeHitsForEachSegment) {
    // Within each of the two segments z swings up, down and up again, so the line z = 0.01 cuts it
    // three times.
    const ObjectPtr prism = make(R"(
        #declare Waves = prism { bezier_spline 0, 1, 8, <0, -1>, <1, 6>, <2, -6>, <3, 1>, <3, 1>, <6, -6>, <-3, 6>, <0, -1> }
        object { Waves })");
    EXPECT_THAT(Hits_Of(*prism, Ray_From({-9, 0.5, 0.01}, {1, 0, 0})), SizeIs(6));
}

TEST_F(SplineShapes, AConicPrismHasSidesWhenSeenAlongItsAxis) {
    // The outline is scaled by the height, so the wall x = y is met at y = 0.5. Being open, the
    // prism adds no cap at y = 2.
    const ObjectPtr prism = make("prism { conic_sweep 0, 2, 5, <1, 1>, <-1, 1>, <-1, -1>, <1, -1>, <1, 1> open }");
    EXPECT_THAT(Depths_Of(*prism, Ray_From({0.5, -5, 0.1}, {0, 1, 0})), Depths_Are({5.5}));
}

}  // namespace
}  // namespace corvel::test
