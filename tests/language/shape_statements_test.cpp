/*
 * Parses shape statements with bad, doubtful and sound parameters and checks that they are
 * refused, drawn with a warning, or read in silence. The tables pair a scene with part of the
 * message it should draw. The last test goes further and shoots a ray at a shape whose outline was
 * left open, to see whether it was closed or dropped.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::IsEmpty;

using Case = std::pair<const char*, const char*>;

// A poly of order 2 has 3 * 4 * 5 / 6 = 10 coefficients, so the eleventh is met where '>' should
// be. Counts are tested by more than divisibility: -4 and 0 points are refused for Bezier splines
// though both are multiples of four. The count of 2e9 must end in a plain syntax error at the
// missing third point. In the last sor row the first and third heights are both 1, which is
// refused even though the second and third points rise properly.
TEST(ShapeStatements, BadParametersAreFatal) {
    const Case cases[] = {
        {"plane { 0, 1 }", "Degenerate plane normal."},
        {"cone { x, 1, x, 2 }", "Degenerate cone/cylinder."},
        {"cone { x, 1, x, 1 }", "Degenerate cylinder, base point = apex point."},
        {"cylinder { x, x, 1 }", "Degenerate cylinder, base point = apex point."},
        {"poly { 1, <1, 2, 3, 4> }", "Order of poly is out of range."},
        {"poly { 1e30, <1> }", "Order of poly is out of range."},
        {"cubic { 1 }", "Expected '<'"},
        {"poly { 2, <1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11> }", "Expected '>'"},
        {"lathe { 1, 0 }", "Lathe with linear splines must have at least two points."},
        {"lathe { quadratic_spline 2, 0, 1 }", "Lathe with quadratic splines must have at least three points."},
        {"lathe { cubic_spline 3, 0, 1, 2 }", "Lathe with cubic splines must have at least four points."},
        {"lathe { bezier_spline 5 }", "Lathe with Bezier splines must have four points per segment."},
        {"lathe { bezier_spline -4 }", "Lathe with Bezier splines must have four points per segment."},
        {"lathe { 3, <0, 0>, <-1, 1>, <0, 2> }", "Incorrect point in lathe."},
        {"lathe { 2e9, <0, 0>, <1, 1> }", "Expected"},
        {"prism { 0, 1, 2 }", "Prism with linear splines must have at least three points."},
        {"prism { quadratic_spline 0, 1, 4 }", "Prism with quadratic splines must have at least five points."},
        {"prism { conic_sweep cubic_spline 0, 1, 5 }", "Prism with cubic splines must have at least six points."},
        {"prism { bezier_spline 0, 1, 0 }", "Prism with Bezier splines must have four points per segment."},
        {"prism { quadratic_spline 0, 1, 5, 1, 2, 3, 4, 5 }", "Too few points in prism."},
        {"sor { 3 }", "Surface of revolution must have at least four points."},
        {"sor { 4, <-1, 0>, <1, 1>, <1, 2>, <1, 3> }", "Incorrect point in surface of revolution."},
        {"sor { 4, <1, 0>, <1, 2>, <1, 1>, <1, 3> }", "Incorrect point in surface of revolution."},
        {"sor { 4, <1, 1>, <1, 0>, <1, 1>, <1, 2> }", "Incorrect point in surface of revolution."},
        {"polygon { 2, x, y }", "Polygon needs at least three points."},
    };
    for (const auto& [scene, message] : cases) EXPECT_THAT(Parse(scene), Fails_With(message)) << scene;
}

// The smooth triangles have sound corners; what spoils them is a zero normal in one and opposite
// normals in the other. Each loop of an outline is checked by itself: the polygon of 7 closes at
// its fourth point, but its second loop runs from 2 * x to 3 * y, and in the prism of 8 only the
// second segment, 4 to 4, is closed.
TEST(ShapeStatements, ShapesThatCannotBeDrawnAsGivenWarn) {
    const Case cases[] = {
        {"triangle { 0, x, 2 * x scale 2 }", "Degenerate triangle. Please remove."},
        {"smooth_triangle { 0, z, x, 0, y, z }", "Degenerate triangle. Please remove."},
        {"smooth_triangle { 0, z, x, -z, y, z }", "Degenerate triangle. Please remove."},
        {"polygon { 3, 0, x, y }", "Polygon not closed. Closing it."},
        {"polygon { 7, 0, x, y, 0, 2 * x, 3 * x, 3 * y }", "Polygon not closed. Closing it."},
        {"polygon { 4, 0, x, 2 * x, 0 }", "Points in polygon are co-linear. Ignoring polygon."},
        {"prism { 0, 1, 3, <0, 0>, <1, 0>, <1, 1> }", "Linear prism not closed. Closing it."},
        {"prism { bezier_spline 0, 1, 4, 0, 1, 2, 3 }", "Prism not closed. Ignoring it."},
        {"prism { bezier_spline 0, 1, 8, 0, 1, 2, 3, 4, 5, 6, 4 }", "Prism not closed. Ignoring it."},
    };
    for (const auto& [scene, message] : cases) EXPECT_THAT(Parse(scene), Warns(message)) << scene;
}

// Also holds cases that look wrong but are allowed. The later spline keyword wins, or two points
// would be too few for a cubic lathe. The outer sor points may lie at any side, as with heights 5,
// 1, 2, 0, and each loop of the cubic prism carries an extra point at both ends.
TEST(ShapeStatements, WellFormedShapesAreReadInSilenceWithOrWithoutCommas) {
    for (const char* scene : {
             "cone { <0, 0, 0> 1 <0, 1, 0> 2 open } torus { 2 1 } disc { 0 z 2 1 pigment { rgb 1 } }",
             "smooth_triangle { 0 z x z y z }",
             "lathe { cubic_spline linear_spline 2 <-1, 0> <-1, 1> }",
             "sor { 4 <1, 5> <1, 1> <1, 2> <1, 0> open sturm }",
             "prism { bezier_spline 0 1 8 0 1 2 0 4 5 6 4 open }",
             "prism { cubic_spline 0, 1, 12, 9, 0, 1, 2, 0, 9, 9, 4, 5, 6, 4, 9 }",
         }) {
        // The extra sphere gives the union a second member even when the row holds one shape,
        // which avoids the warning about too few objects.
        const RunResult run = Parse(std::string("union { sphere { 0, 1 } ") + scene + " pigment { rgb 1 } hollow }");
        EXPECT_THAT(run, Succeeds()) << scene;
        EXPECT_THAT(run.warning, IsEmpty()) << scene;
    }
}

TEST(ShapeStatements, AnOpenOutlineIsClosedOrIgnored) {
    // Fires a ray straight down at x = 0.6, z = 0.3 and prints the length of the normal, 1 for a
    // hit. N starts as z, also of length 1, so a miss is seen only because `trace` sets N to zero.
    const auto is_seen = [](const std::string& shape) {
        return Parse("#declare Shape = " + shape + "#declare N = z; #declare P = trace(Shape, <0.6, 5, 0.3>, -y, N);" +
                     "#debug str(vlength(N), 0, 0)")
                   .debug.find('1') != std::string::npos;
    };
    // The first two outlines are the same triangle without its edge from <1, 0> to <1, 1>, and the
    // point lies inside once that is added. The Bezier curve would enclose the point too if a
    // straight line closed it, so a miss proves it was ignored.
    EXPECT_TRUE(is_seen("prism { 0, 1, 3, <1, 1>, <0, 0>, <1, 0> }"));
    EXPECT_TRUE(is_seen("polygon { 3, x + z, 0, x }"));
    EXPECT_FALSE(is_seen("prism { bezier_spline 0, 1, 4, <0, -1>, <3, -1>, <3, 1>, <0, 1> }"));
}

}  // namespace
}  // namespace corvel::test
