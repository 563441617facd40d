// Planes, discs, triangles and polygons.
#include <cmath>

#include "geometry/shapes/plane.h"
#include "geometry/shapes/shape_test.h"
#include "geometry/shapes/triangle.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using FlatShapes = ShapeTest;

// Such a ray starts at z = -5 with a direction of length one, so a surface in the plane z = 0 is
// met at depth 5, the figure the tests below expect.
Ray along_z(double x, double y) {
    return Ray_From({x, y, -5}, {0, 0, 1});
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after the start of the last match, not after its end, so
    // overlapping matches are counted too.
    for (auto place = text.find(part); place != std::string::npos; place = text.find(part, place + 1)) ++count;
    return count;
}

TEST_F(FlatShapes, APlanesLimitIsWhereItLiesInTheScene) {
    const auto limits = [&](const std::string& text) {
        // The cast is unchecked, so the text must describe a plane. The shape lives until this
        // statement ends, and the lambda hands back its result by value.
        return Compute_Plane_Limits(static_cast<const Plane&>(*make("plane { " + text + " }")));
    };
    // The normal has length 2, yet the limit is 3 and not 1.5, because the distance is measured
    // along the unit normal.
    EXPECT_NEAR(limits("2 * y, 3").upper.y, 3.0, 1e-12);
    EXPECT_NEAR(limits("y, 3 inverse").lower.y, 3.0, 1e-12);
    // Scaling takes y = 3 to 6 and the translation takes that to 7.
    EXPECT_NEAR(limits("y, 3 transform { scale 2 translate y }").upper.y, 7.0, 1e-12);
    // The quarter turn takes y to -x, so y <= 3 becomes x >= -3, and the translation makes that
    // -2. An upper limit has turned into a lower one.
    EXPECT_NEAR(limits("y, 3 transform { rotate 90 * z translate x }").lower.x, -2.0, 1e-12);
    // A tilted plane confines no single axis, so the limits stay at their widest.
    EXPECT_THAT(limits("x + y, 3"), Spans(Uniform_Vector(-1e10), Uniform_Vector(1e10)));
}

TEST_F(FlatShapes, AnUnboundedShapeTakesTheBoxOfAClipThatConfinesIt) {
    for (const std::string shape : {"plane { y, 0", "poly { 2, <1, 0, 0, 0, 0, 0, -1, 0, 0, 0>"}) {
        // The translation follows the clip and moves both, so the unit box ends up between x = 1
        // and x = 2.
        EXPECT_THAT(Extent_Of(make(shape + " clipped_by { box { 0, 1 } } translate x }")->bbox),
                    Spans({1, 0, 0}, {2, 1, 1}));
        // The outside of a box and the half space behind a disc are endless, so neither may shrink
        // the bounding box.
        for (const std::string clip : {"box { 0, 1 inverse }", "disc { 0, x, 1 }"}) {
            EXPECT_GT(make(shape + " clipped_by { " + clip + " } translate x }")->bbox.lengths[X], 1e9) << clip;
        }
    }
}

TEST_F(FlatShapes, ADiscIsARingThatContainsTheHalfSpaceBehindIt) {
    const ObjectPtr disc = make("disc { 0, 3 * z, 2, 0.1, 1 }");
    EXPECT_THAT(Depths_Of(*disc, along_z(0.9, 0)), IsEmpty());
    // Both rims, at radius 1 and radius 2, belong to the ring.
    EXPECT_THAT(Depths_Of(*disc, along_z(1, 0)), Depths_Are({5}));
    EXPECT_THAT(Depths_Of(*disc, along_z(2, 0)), Depths_Are({5}));
    EXPECT_THAT(Depths_Of(*disc, along_z(2.1, 0)), IsEmpty());
    // The inside test ignores the radii and asks just for the side of the plane. A point in the
    // plane itself, as on the next line, is not inside.
    EXPECT_TRUE(Inside_Scene_Object({50, 50, -50}, *disc));
    EXPECT_FALSE(Inside_Scene_Object({1.5, 0, 0}, *disc));
}

TEST_F(FlatShapes, ATriangleKeepsItsSideWhenMoved) {
    for (const std::string move : {"", "translate z", "translate z translate -z", "scale 2", "rotate 10 * z"}) {
        // The order of the corners decides which way the normal points, and no move may flip it.
        // The ray at (0.2, 0.3) still meets the triangle after each of the moves.
        EXPECT_THAT(Normal_Seen(*make("triangle { 0, x, y " + move + " }"), along_z(0.2, 0.3)), Is_Near({0, 0, -1}));
        EXPECT_THAT(Normal_Seen(*make("triangle { x, 0, y " + move + " }"), along_z(0.2, 0.3)), Is_Near({0, 0, 1}));
    }
}

TEST_F(FlatShapes, ATrianglesEdgesBelongToIt) {
    const ObjectPtr triangle = make("triangle { 0, x, y }");
    for (const auto& [x, y] : {UVVector{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}}) {
        EXPECT_THAT(Depths_Of(*triangle, along_z(x, y)), Depths_Are({5}));
    }
    // A step of 1e-9 beyond a side already misses, so an edge test must not gain a tolerance that
    // wide.
    for (const auto& [x, y] : {UVVector{0.5, -1e-9}, {-1e-9, 0.5}, {0.5, 0.5 + 1e-9}}) {
        EXPECT_THAT(Depths_Of(*triangle, along_z(x, y)), IsEmpty());
    }
}

TEST_F(FlatShapes, ASmoothTriangleBlendsItsNormalsByBarycentricWeights) {
    // At (0.2, 0.3) the corners 0, x and y weigh 0.5, 0.2 and 0.3. Their normals enter at unit
    // length, so <3, 0, -4> counts as (0.6, 0, -0.8).
    const Vector3 blend = 0.5 * Vector3{0, 0, -1} + 0.2 * Vector3{0.6, 0, -0.8} + 0.3 * Vector3{0, 0.8, -0.6};
    for (const std::string corners : {"0, -2 * z, x, <3, 0, -4>", "x, <3, 0, -4>, 0, -2 * z"}) {
        const std::string start = "smooth_triangle { " + corners + ", y, <0, 4, -3> ";
        EXPECT_THAT(Normal_Seen(*make(start + "}"), along_z(0, 0)), Is_Near({0, 0, -1}));
        EXPECT_THAT(Normal_Seen(*make(start + "translate x }"), along_z(1.2, 0.3)), Is_Near(Normalised(blend)));
        // The ray meets the corner that was at x. Normals are divided by the scale where points
        // are multiplied, so <3, 0, -4> becomes (1.5, 0, -4).
        EXPECT_THAT(Normal_Seen(*make(start + "scale <2, 1, 1> }"), along_z(2, 0)), Is_Near(Normalised({1.5, 0, -4})));
    }
}

TEST(VertexEdgeRatio, IsTheSameForATriangleOfAnySize) {
    for (const double size : {1e-7, 1.0, 1e7}) {
        const Vector3 a = size * Vector3{1, 2, 3};
        const Vector3 b = size * Vector3{4, 2, 1};
        const Vector3 c = size * Vector3{0, 5, 2};
        // The ratio is 0 at the first corner and 1 on the opposite edge, which makes it one minus
        // the weight of a: 1 - 0.6 = 0.4.
        EXPECT_NEAR(Vertex_Edge_Ratio(0.6 * a + 0.1 * b + 0.3 * c, a, b, c), 0.4, 1e-12);
        EXPECT_EQ(Vertex_Edge_Ratio(a, a, b, c), 0.0);
        // With b used twice the opposite edge has no length, and the answer must be 0 rather than
        // a division by zero.
        EXPECT_EQ(Vertex_Edge_Ratio(c, a, b, b), 0.0);
    }
}

TEST_F(FlatShapes, APolygonsOutlinesNeedOnlyCloseWithinRounding) {
    // N runs from 0 to 12, which gives 13 points per outline and 26 in all. The last repeats the
    // first but for the rounding of cos and sin at 2 * pi.
    const ObjectPtr frame = make(R"(
        #macro Circle(R) #local N = 0; #while (N <= 12) R * <cos(N * pi / 6), sin(N * pi / 6)> #local N = N + 1; #end #end
        polygon { 26, Circle(2), Circle(1) pigment { rgb 1 } })");
    EXPECT_THAT(recorded.warning, IsEmpty());
    for (double angle = 0.0; angle < 6.28; angle += 0.05) {
        // Twelve-sided outlines come as near as cos(15 degrees) = 0.966 of their radius. The outer
        // one thus reaches at least 1.93 and the inner one at most 1, so these radii fall clearly
        // on one side at any angle.
        for (const double radius : {0.5, 1.1, 1.5, 1.9, 2.1}) {
            EXPECT_THAT(Depths_Of(*frame, along_z(radius * std::cos(angle), radius * std::sin(angle))),
                        SizeIs(radius > 1 && radius < 2 ? 1 : 0));
        }
    }
}

TEST_F(FlatShapes, APolygonWithoutOnePlaneIsIgnored) {
    const ObjectPtr line = make("polygon { 4, 0, x, 2 * x, 0 rotate 10 }");
    EXPECT_EQ(occurrences(recorded.warning, "Points in polygon are co-linear. Ignoring polygon."), 1);
    // The ignored polygon is still an object, and its box must stay small instead of covering the
    // whole scene.
    EXPECT_LT(Volume(line->bbox), 10.0);

    // One corner lies 1e-9 off the plane of the others, which is enough to drop the polygon. The
    // ray below would pass through the square if it were kept.
    const ObjectPtr bent = make("polygon { 5, 0, x, x + y, <0, 1, 1e-9>, 0 }");
    EXPECT_THAT(recorded.warning, HasSubstr("Points in polygon are not co-planar. Ignoring polygons."));
    EXPECT_THAT(Depths_Of(*bent, along_z(0.6, 0.3)), IsEmpty());
}

}  // namespace
}  // namespace corvel::test
