// Boxes, cones, tori, polynomial surfaces and superellipsoids, and the rules in which shapes differ.
#include <cmath>

#include "base/statistics.h"
#include "geometry/shapes/shape_test.h"

namespace corvel::test {
namespace {

using testing::DoubleNear;
using testing::FieldsAre;
using testing::IsEmpty;

using SolidShapes = ShapeTest;

// Each of these is entered at the origin by a ray along +z.
struct EnteredAtOrigin {
    // The surface has to pass through the origin with the body behind it on the +z side. A sphere
    // of radius 1 about z does, and so does a torus with radii 2 and 1 moved by 3, whose outer rim
    // then touches the origin.
    const char* text;
    // The smallest depth at which the shape still reports a hit. The test brackets it by starting
    // at twice and at half this distance.
    double near_limit;
    // The row of the frame statistics in which the shape's tests and successes are counted.
    TestRow row;
};

const EnteredAtOrigin entered_at_origin[] = {
    {"sphere { z, 1 }", 1e-6, TestRow::Sphere},
    {"plane { -z, 0 }", 1e-6, TestRow::Plane},
    {"box { <-1, -1, 0>, 1 }", 1e-6, TestRow::Box},
    {"cylinder { 0, z, 1 }", 1e-6, TestRow::Cone},
    {"triangle { -x - y, x - y, y }", 1e-6, TestRow::Triangle},
    {"disc { 0, z, 1 }", 1e-3, TestRow::Disc},
    {"quadric { 1, 0, -2 * z, 0 }", 1e-3, TestRow::Quadric},
    {"polygon { 4, -x - y, x - y, y, -x - y }", 1e-8, TestRow::Polygon},
    {"torus { 2, 1 translate 3 * z }", 1e-4, TestRow::Torus},
    {"poly { 2, <1, 0, 0, 0, 1, 0, 0, 1, -2, 0> }", 1e-4, TestRow::Poly},
    {"lathe { 2, <1, -1>, <1, 1> translate z }", 1e-4, TestRow::Lathe},
    {"sor { 4, <1, -2>, <1, -1>, <1, 1>, <1, 2> translate z }", 1e-4, TestRow::Sor},
    {"prism { -1, 1, 4, <-1, 0>, <1, 0>, <0.5, 1>, <-1, 0> }", 1e-4, TestRow::Prism},
    {"superellipsoid { <1, 1> translate z }", 1e-4, TestRow::Superellipsoid},
};

// A ray that starts close in front of the surface should hit it, and one that starts closer than
// the limit should not. For the sphere that means a hit from 2e-6 away and none from 5e-7.
TEST_F(SolidShapes, EachShapeHasItsOwnNearLimit) {
    for (const auto& [text, limit, row] : entered_at_origin) {
        const ObjectPtr shape = make(text);
        const auto is_hit_from = [&](double distance) {
            const std::vector<double> depths = Depths_Of(*shape, Ray_From({0, 0, -distance}, {0, 0, 1}));
            // When the near surface is rejected, the first hit may be the far side, 2 units on for
            // the sphere. The bound of 0.1 tells the two apart, as the largest distance tried is
            // 0.002.
            return !depths.empty() && depths.front() < 0.1;
        };
        EXPECT_TRUE(is_hit_from(2 * limit)) << text;
        EXPECT_FALSE(is_hit_from(limit / 2)) << text;
    }
}

TEST_F(SolidShapes, EachShapeCountsItsTestsAndSuccesses) {
    for (const auto& [text, limit, row] : entered_at_origin) {
        const ObjectPtr shape = make(text);
        // Cleared after parsing, so the counts come from the two rays alone.
        frame_statistics = {};
        Hits_Of(*shape, Ray_From({0, 0, -1}, {0, 0, 1}));
        // This ray passes 5 units above the z axis and misses each of the shapes, so two tests
        // with one success are expected.
        Hits_Of(*shape, Ray_From({0, 5, -1}, {1, 0, 0}));
        EXPECT_THAT(frame_statistics[row], FieldsAre(2, 1)) << text;
    }
}

// The origin lies on the surface of each shape, apart from the poly, where it is just outside. The
// sphere leaves its surface out, inverted or not. The poly has the value 0.00009 there and still
// counts the point as inside, so its test has a tolerance. A prism includes its lower end and
// excludes its upper one.
TEST_F(SolidShapes, ShapesDifferInWhetherTheirSurfaceIsInside) {
    const std::pair<const char*, bool> through_origin[] = {
        {"sphere { z, 1 }", false},
        {"sphere { z, 1 inverse }", false},
        {"plane { z, 0 inverse }", true},
        {"box { 0, 1 }", true},
        {"quadric { 1, 0, -2 * z, 0 inverse }", true},
        {"torus { 2, 1 translate 3 * z }", true},
        {"cylinder { z - y, z + y, 1 }", false},
        {"cylinder { z - y, z + y, 1 open }", true},
        {"poly { 2, <1, 0, 0, 0, 1, 0, 0, 1, -2, 0.00009> }", true},
        {"prism { 0, 1, 4, <-1, -1>, <1, -1>, <0, 1>, <-1, -1> }", true},
        {"prism { -1, 0, 4, <-1, -1>, <1, -1>, <0, 1>, <-1, -1> }", false},
    };
    for (const auto& [text, inside] : through_origin) EXPECT_EQ(Inside_Scene_Object({}, *make(text)), inside) << text;
}

TEST_F(SolidShapes, AShapeWithoutExtentIsNeverHitAndContainsNothing) {
    for (const char* text : {"cylinder { -y, y, 0 rotate 0 }", "cone { -y, 0, y, 0 }", "disc { 0, 0, 1 rotate 10 }"}) {
        const ObjectPtr shape = make(text);
        EXPECT_THAT(Hits_Of(*shape, Ray_From({0, 0, -5}, {0, 0, 1})), IsEmpty()) << text;
        // The point is a hair off the axis, where a radius of zero must not let it in through
        // rounding or a division by zero.
        EXPECT_FALSE(Inside_Scene_Object({0, 0, -1e-12}, *shape)) << text;
        // The box must be small as well as present. A NaN in it fails too, since it compares as
        // not less than 2.
        EXPECT_LT(Length(Extent_Of(shape->bbox).upper), 2.0) << text;
    }
}

// Each of these is dropped with a warning or has no extent. Under the tree or without it, none may leave a trace:
// no pixel that is not a number, no shadow, no hole in what lies behind.
TEST(DegenerateShapes, LeaveThePictureAsItWas) {
    const std::string background =
        "camera { location -6 * z look_at 0 } light_source { <-3, 5, -8>, 1 }"
        "plane { -z, -3 pigment { checker rgb 0.2, rgb 0.8 } }";
    // The macro sets the shapes out on a grid four wide and counts them in `Somewhere`. The fifth
    // one, with the count at 4, goes to (-1.5, 0, 0). They stand between the camera and the
    // checkered plane in red, so any part that was drawn would stand out against the grey.
    const std::string degenerate = R"(
        #declare Somewhere = 0;
        #macro At() pigment { red 1 } translate <mod(Somewhere, 4) - 1.5, div(Somewhere, 4) - 1, 0> #declare Somewhere = Somewhere + 1; #end
        cylinder { -y, y, 0 At() }
        cone { -y, 0, y, 0 At() }
        disc { 0, 0, 1 At() }
        sphere { 0, 0 At() }
        torus { 0, 0 At() }
        triangle { -x, 0, x At() }
        smooth_triangle { -x, y, x - y, -z, y, z At() }
        polygon { 4, -x, 0, x, -x At() }
        polygon { 5, -x - y, x - y, x + y + z, y - x, -x - y At() }
        intersection { sphere { 0, 0.4 } sphere { x, 0.4 } At() }
        sor { 4, <0, -1>, <0, 0>, <0, 1>, <0, 2> At() })";
    // The same pictures are made without the bounding tree and with it, as a shape of no extent
    // could upset the tree while a plain search copes.
    for (const char* bounding : {"-MB", "+MB Bounding_Threshold=1"}) {
        const std::string options = std::string("+W40 +H30 ") + bounding;
        const RunResult plain = Render(background, options);
        const RunResult with_degenerates = Render(background + degenerate, options);
        EXPECT_EQ(with_degenerates.status, 0) << with_degenerates.fatal;
        EXPECT_EQ(Largest_Difference(with_degenerates, plain), 0.0) << bounding;
        for (const auto& row : with_degenerates.rows) {
            // A NaN or an infinity in one channel makes the sum non-finite, so one check covers
            // the whole pixel.
            for (const Colour& colour : row) ASSERT_TRUE(std::isfinite(colour.red + colour.green + colour.blue));
        }
    }
}

// Where two or three faces meet, the normal belongs to the axis along which the direction has its
// largest component. For (2, 1, 0) that is x, and for (-1, -3, -2) it is y. A tie between x and y
// goes to x.
TEST_F(SolidShapes, ABoxsEdgeGoesToTheFaceMetMoreSquarely) {
    const ObjectPtr box = make("box { 0, 1 }");
    const auto normal_at = [&](const Vector3& point, const Vector3& direction) {
        // Starting exactly one direction behind the point makes the ray run through the edge or
        // corner itself.
        return Normal_Seen(*box, Ray_From(point - direction, direction));
    };
    EXPECT_THAT(normal_at({0, 0, 0.5}, {2, 1, 0}), Is_Near({-1, 0, 0}));
    EXPECT_THAT(normal_at({0, 0, 0.5}, {1, 2, 0}), Is_Near({0, -1, 0}));
    EXPECT_THAT(normal_at({0, 0, 0.5}, {1, 1, 0}), Is_Near({-1, 0, 0}));
    EXPECT_THAT(normal_at({1, 1, 1}, {-1, -3, -2}), Is_Near({0, 1, 0}));
    EXPECT_THAT(normal_at({1, 1, 1}, {-1, -2, -3}), Is_Near({0, 0, 1}));
}

TEST_F(SolidShapes, UVMappings) {
    // The matrix is the identity, so the box stays where it is while still carrying a transform.
    const char* box = "box { -1, 1 matrix <1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0> }";
    const char* sor = "sor { 5, <1, -2>, <1, -1>, <1, 0>, <1, 1>, <1, 2> }";
    // A box is unfolded into a net four columns wide and three rows high. On the -x face, y = 0.5
    // is three quarters up the middle row, so v = 1/3 + 0.75/3 = 7/12. Along a linear lathe v
    // counts segments, not length: height 2 is halfway through the second of two, which gives
    // 1.5/2 = 0.75. The ends of a sor run on past 0 and 1, to -0.75 and 1.75 at a quarter of the
    // radius.
    const struct {
        const char* text;
        Vector3 origin;
        Vector3 direction;
        UVVector uv;
    } cases[] = {
        {box, {-5, 0.5, -0.5}, {1, 0, 0}, {1 / 16.0, 7 / 12.0}},
        {box, {5, 0.5, -0.5}, {-1, 0, 0}, {11 / 16.0, 7 / 12.0}},
        {box, {0.5, -5, -0.5}, {0, 1, 0}, {7 / 16.0, 1 / 12.0}},
        {box, {0.5, 5, -0.5}, {0, -1, 0}, {7 / 16.0, 11 / 12.0}},
        {box, {0.5, -0.5, -5}, {0, 0, 1}, {13 / 16.0, 5 / 12.0}},
        {box, {0.5, -0.5, 5}, {0, 0, -1}, {7 / 16.0, 5 / 12.0}},
        {"box { <0, 0, 0>, <1, 1, 0> }", {0.5, 0.5, 5}, {0, 0, -1}, {0.375, 0.5}},
        {"sphere { 0, 1 rotate 90 * y }", {5, 0.5, 0}, {-1, 0, 0}, {0.25, 2 / 3.0}},
        {"torus { 2, 1 rotate 90 * x }", {0, 2, 5}, {0, 0, -1}, {0.25, 0.75}},
        {"lathe { 3, <1, 0>, <1, 1>, <1, 3> }", {0, 2, -5}, {0, 0, 1}, {0.75, 0.75}},
        {"lathe { bezier_spline 4, <1, 0>, <1, 1>, <1, 2>, <1, 3> }", {0, 1, 5}, {0, 0, -1}, {0.25, 2 / 3.0}},
        {sor, {-5, 0.5, 0}, {1, 0, 0}, {0.5, 0.75}},
        {sor, {0.25, -5, 0}, {0, 1, 0}, {0, -0.75}},
        {sor, {0.25, 5, 0}, {0, -1, 0}, {0, 1.75}},
    };
    for (const auto& [text, origin, direction, uv] : cases) {
        const ObjectPtr shape = make(text);
        EXPECT_THAT(Surface_UV(Hits_Of(*shape, {origin, direction}).at(0)),
                    FieldsAre(DoubleNear(uv.u, 1e-7), DoubleNear(uv.v, 1e-7)))
            << text;
    }
}

// Pins the direction of the normals, which the property tests ignore by taking absolute values.
// Most of the closed shapes here point outwards, but a prism's lower end reports +y even when seen
// from below, and its sides turn round with the order of the points. The Bezier lathe faces
// inwards where the linear one faces outwards.
TEST_F(SolidShapes, NormalsFaceTheWayScenesExpect) {
    const Ray down = Ray_From({0.2, 5, 0.1}, {0, -1, 0});
    const Ray up = Ray_From({0.2, -5, 0.1}, {0, 1, 0});
    const Ray inwards = Ray_From({5, 0.4, 0}, {-1, 0, 0});
    const char* prism = "prism { 0, 1, 4, <1, -1>, <1, 1>, <-2, 0>, <1, -1> }";
    const std::tuple<const char*, Ray, Vector3> cases[] = {
        {"cylinder { y, 0, 1 }", down, {0, 1, 0}},
        {"cone { y, 2, 0, 1 }", up, {0, -1, 0}},
        {"cone { 0, 1, y, 0 }", inwards, Normalised({1, 1, 0})},
        {"torus { 2, 0.5 }", inwards, {0.6, 0.8, 0}},
        {"quadric { <1, 0, 1>, 0, 0, -1 }", inwards, {1, 0, 0}},
        {"quadric { <1, 0, 1>, 0, 0, -1 inverse }", inwards, {-1, 0, 0}},
        {"lathe { 2, <1, 0>, <1, 1> }", inwards, {1, 0, 0}},
        {"lathe { bezier_spline 4, <1, 0>, <1, 1>, <1, 2>, <1, 3> }", inwards, {-1, 0, 0}},
        {"sor { 4, <1, -1>, <1, 0>, <1, 1>, <1, 2> }", up, {0, -1, 0}},
        {"sor { 4, <1, -1>, <1, 0>, <1, 1>, <1, 2> }", inwards, {1, 0, 0}},
        {prism, up, {0, 1, 0}},
        {prism, inwards, {1, 0, 0}},
        {"prism { 0, 1, 4, <1, 1>, <1, -1>, <-2, 0>, <1, 1> }", inwards, {-1, 0, 0}},
        // At tips, poles and ridges, where the gradient is no help.
        {"cone { 0, 1, y, 0 }", Ray_From({0, 5, 0}, {0, -1, 0}), {0, 1, 0}},
        {"superellipsoid { <0.5, 1> }", Ray_From({0, 0, -5}, {0, 0, 1}), {0, 0, -1}},
        {"superellipsoid { <3, 3> }", Ray_From({5, 0, 0}, {-1, 0, 0}), {1, 0, 0}},
        {"superellipsoid { <1, 3> }", Ray_From({5, 0.6, 0}, {-1, 0, 0}), {0.8, 0.6, 0}},
    };
    for (const auto& [text, ray, normal] : cases)
        EXPECT_THAT(Normal_Seen(*make(text), ray), Is_Near(normal, 1e-5)) << text;
}

TEST_F(SolidShapes, ARayParallelToAConesSideCrossesItOnce) {
    // The ray is at x = t - 2 and z = t, and on the cone x² = z². The squares cancel, leaving 4 -
    // 4t = 0. The one crossing is at t = 1, the point (-1, 0, 1), √2 from the start. A solver that
    // divided by the leading coefficient would fail here.
    EXPECT_THAT(Depths_Of(*make("cone { 0, 0, 2 * z, 2 open }"), Ray_From({-2, 0, 0}, {1, 0, 1})),
                Depths_Are({std::sqrt(2.0)}));
}

TEST_F(SolidShapes, ARayThroughATorussHoleStopsAtTheBound) {
    const ObjectPtr torus = make("torus { 2, 0.5 }");
    // Reset after the torus is made, so that the bound is seen to be tried once without success
    // and no roots are tested.
    frame_statistics = {};
    EXPECT_THAT(Hits_Of(*torus, Ray_From({0.5, 5, 0}, {0, -1, 0.1})), IsEmpty());
    EXPECT_THAT(frame_statistics[TestRow::TorusBound], FieldsAre(1, 0));
    EXPECT_EQ(frame_statistics[Counter::RootsTested], 0U);
}

TEST_F(SolidShapes, ATorusIsFoundWhereItsCirclesPutItFromNearAndFar) {
    // Half the chord that a line cuts from the tube's circle of radius 0.22 when it passes 0.1
    // from the centre, about 0.196.
    const double across_tube = std::sqrt(0.22 * 0.22 - 0.1 * 0.1);
    struct Case {
        Vector3 origin;
        Vector3 direction;
        std::vector<double> depths;
    };
    // The depths follow from the circles of radius 0.22 about x = -1 and x = 1. Along the x axis
    // these give crossings at -1.22, -0.78, 0.78 and 1.22, so a start at -1000 meets them at
    // 998.78 and onwards. The rays that begin on the surface must not report their own start.
    const Case cases[] = {
        // Through the middle from far off: the first hit is where the holding sphere touches the torus.
        {{-1000, 0, 0}, {1, 0, 0}, {998.78, 999.22, 1000.78, 1001.22}},
        {{-1000, 0.1, 0}, {1, 0, 0}, {999 - across_tube, 999 + across_tube, 1001 - across_tube, 1001 + across_tube}},
        {{0, 1000, 0.9}, {0, -1, 0}, {1000 - across_tube, 1000 + across_tube}},
        // From the surface, out across the hole and into the tube.
        {{0.78, 0, 0}, {-1, 0, 0}, {1.56, 2}},
        {{1.22, 0, 0}, {-1, 0, 0}, {0.44, 2, 2.44}},
    };
    for (const char* text : {"torus { 1, 0.22 }", "torus { 1, 0.22 sturm }"}) {
        const ObjectPtr torus = make(text);
        for (const auto& [origin, direction, depths] : cases)
            EXPECT_THAT(Depths_Of(*torus, Ray_From(origin, direction)), Depths_Are(depths, 1e-6))
                << text << " from " << origin.x << ", " << origin.y << ", " << origin.z;
    }
}

TEST_F(SolidShapes, APolyIsSeenAlongADirectionInWhichItIsLinear) {
    // The surface is z = x³. Along z the cubic and quadratic terms vanish, which leaves a linear
    // equation: at x = 0.5 the surface is at z = 0.125, so the depth from z = -5 is 5.125.
    const ObjectPtr cubic = make("cubic { <1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0> }");
    EXPECT_THAT(Depths_Of(*cubic, Ray_From({0.5, 0, -5}, {0, 0, 1})), Depths_Are({5.125}));
}

TEST_F(SolidShapes, AHitBeyondAllDepthsIsNoNearestHit) {
    const ObjectPtr far_plane = make("poly { 2, <0, 0, 0, 0, 0, 0, 0, 0, 1, -1e18> }");
    const Ray ray = Ray_From({0, 0, 0}, {0, 0, 1});
    // The shape itself reports the distant hit; the search for the nearest one is what leaves it
    // out.
    EXPECT_THAT(Depths_Of(*far_plane, ray), Depths_Are({1e18}));
    EXPECT_FALSE(Nearest_Object_Hit(*far_plane, ray));
}

TEST_F(SolidShapes, APolyMayHaveOrderFifteen) {
    // x^15 = z^15 is the plane x = z.
    const ObjectPtr poly =
        make("poly { 15, <1, #declare N = 1; #while (N < 815) -(N = 800), #declare N = N + 1; #end 0> }");
    // Order 15 has 816 coefficients: the leading 1, the 814 from the loop and the final 0. The
    // loop gives -1 at index 800, the place of z^15. From x = 0 at z = 1 the ray therefore meets
    // the plane at depth 1.
    const Ray ray = Ray_From({0, 0.3, 1}, {1, 0, 0});
    EXPECT_THAT(Depths_Of(*poly, ray), Depths_Are({1}));
    EXPECT_THAT(Normal_Seen(*poly, ray), Is_Near(Normalised({1, 0, -1})));
}

TEST_F(SolidShapes, ASuperellipsoidIsFoundBetweenTwoSamplesOutsideIt) {
    // A short chord of the unit sphere that crosses no plane of symmetry.
    const Vector3 middle = 0.999 * Normalised({0.8, 0.5, 0.2});
    // Perpendicular to `middle`, so that point is the midpoint of the chord and the two hits lie
    // at equal distances from it.
    const Vector3 direction = Normalised(Cross(middle, {0, 0, 1}));
    // About 0.045, so the ray is inside for less than 0.09 units and evenly spaced samples can
    // easily step over it.
    const double half_chord = std::sqrt(1 - 0.999 * 0.999);
    EXPECT_THAT(Depths_Of(*make("superellipsoid { <1, 1> }"), {middle - 5 * direction, direction}),
                Depths_Are({5 - half_chord, 5 + half_chord}));
}

TEST_F(SolidShapes, ASuperellipsoidIsFoundJustBeforeAFlatFace) {
    // Nearly a cylinder about z: the ray enters by the side and leaves by the end, which touches the cube.
    const Vector3 side{0.8, 0.6, 0.9};
    const Vector3 end{0.68, 0.51, 1};
    // `side` is at radius 1 from the z axis and `end` at radius 0.85 on the top plane. The ray
    // starts one unit before `side`, and the second hit follows about 0.18 after the first.
    const Vector3 direction = Normalised(end - side);
    EXPECT_THAT(Depths_Of(*make("superellipsoid { <1, 0.002> }"), {side - direction, direction}),
                Depths_Are({1, 1 + Distance(side, end)}, 1e-5));
}

TEST_F(SolidShapes, ARayThroughTheRibOfAFlutedSuperellipsoidFindsIt) {
    // The depths are where the inside test changes along the ray.
    const Ray ray = Ray_From({0.75113185, -2.70482995, -4.55403432}, {0.06701269, 0.72455042, 0.68595626});
    // The expected depths are written to five decimals, which is why the tolerance is 2e-5.
    EXPECT_THAT(Depths_Of(*make("superellipsoid { <3, 0.4> scale 2 }"), ray), Depths_Are({3.75177, 4.13857}, 2e-5));
}

// Their limits: the cube, a shape square from above and round from the side, and a round column.
TEST_F(SolidShapes, ZeroExponentsGiveTheLimitsOfTheSuperellipsoid) {
    // One pair of exponents with what the shape becomes there. The height is half the length of
    // the vertical chord through (0.5, 0.2), as the shape is symmetric about z = 0.
    struct Limit {
        const char* exponents;
        double height;  // of the top above the point (0.5, 0.2)
        Vector3 top_normal;
    };
    // With 0, 1 the larger of |x| and |y| takes the place of the radius. At (0.5, 0.2) that is
    // 0.5, so the top is at √(1 - 0.25) = √0.75, and the normal has no y component. The other two
    // are flat on top, at height 1.
    const Limit limits[] = {
        {"0, 0", 1.0, {0, 0, 1}},
        {"0, 1", std::sqrt(0.75), {0.5, 0, std::sqrt(0.75)}},
        {"1, 0", 1.0, {0, 0, 1}},
    };
    for (const auto& [exponents, height, top_normal] : limits) {
        const ObjectPtr shape = make("superellipsoid { <" + std::string(exponents) + "> }");
        const Ray ray = Ray_From({0.5, 0.2, 5}, {0, 0, -1});
        EXPECT_THAT(Depths_Of(*shape, ray), Depths_Are({5 - height, 5 + height}, 2e-3)) << exponents;
        const std::vector<Intersection> hits = Hits_Of(*shape, ray);
        // The check above has already recorded the failure, and going on would index past the end
        // of the list.
        if (hits.size() != 2) continue;
        EXPECT_THAT(Surface_Normal(hits[0]), Is_Near(top_normal, 1e-2)) << exponents;
        EXPECT_THAT(Surface_Normal(hits[1]), Is_Near(top_normal * Vector3{1, 1, -1}, 1e-2)) << exponents;
    }
}

// Takes exponents that are zero, tiny, huge or negative, where powers overflow or underflow. How
// many hits there are is left open, but each must have a normal of length 1.
TEST_F(SolidShapes, ExtremeSuperellipsoidsHaveUnitNormals) {
    for (const std::string exponents : {"0, 0", "0, 1", "1, 0", "1e-12, 1e-12", "1e12, 1", "-1, 1", "0.01, 30"}) {
        const ObjectPtr shape = make("superellipsoid { <" + exponents + "> }");
        // The rays meet the pole, a plane of symmetry and the diagonal. The last origin has an x
        // that is not zero but whose square underflows to zero, so testing x alone does not
        // protect a division by its square.
        for (const Vector3& origin : {Vector3{0, 0, -5}, {0.5, 0, -5}, {0.5, 0.5, -5}, {1e-200, 0, -5}}) {
            for (const Intersection& hit : Hits_Of(*shape, {origin, {0, 0, 1}})) {
                EXPECT_NEAR(Length(Surface_Normal(hit)), 1.0, 1e-9) << exponents;
            }
        }
    }
}

}  // namespace
}  // namespace corvel::test
