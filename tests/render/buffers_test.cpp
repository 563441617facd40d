/*
 * Checks that the light and vista buffers, which only save work, leave the picture unchanged. A
 * crowded scene is rendered with the buffers, without them and with bounding effectively off, and
 * the results must agree exactly. The statistics confirm which path was taken before pictures are
 * compared. Two smaller tests cover a camera that the vista buffer cannot handle and the outlines
 * that +UD draws.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;

// Objects of every sort that the buffers treat specially, all around the camera and the lights.
const std::string crowd = R"(
    #declare R = seed(7);
    #macro Spot(Size) (<rand(R), rand(R), rand(R)> - 0.5) * Size #end
    #declare I = 0;
    #while (I < 25)
        sphere { Spot(12), 0.5 pigment { rgbf <1, rand(R), 0.5, mod(I, 2) * 0.7> } finish { reflection 0.2 } }
        box { -0.5, 0.5 rotate Spot(360) translate Spot(12) pigment { green 1 } }
        triangle { Spot(3), Spot(3), Spot(3) translate Spot(12) pigment { blue 1 } }
        merge { sphere { 0, 0.5 } sphere { x / 2, 0.4 } translate Spot(12) pigment { rgb 1 }
                #if (mod(I, 3) = 0) no_shadow #end #if (mod(I, 3) = 1) no_image #end }
        #declare I = I + 1;
    #end
    box { <-1, -1, 2>, <0.5, 0, 3> pigment { red 1 } }
    box { <-0.5, -1, 2>, <1, 0, 3> pigment { blue 1 } }
    plane { y, -7 pigment { rgb 1 } }
    light_source { <0.3, 1, 0.2>, 0.5 looks_like { sphere { 0, 0.1 } } }
    light_source { <-20, 30, -10>, 0.5 }
    light_source { <0, 20, 0>, 0.5 projected_through { box { <-1, 9, -1>, <1, 10, 1> } } }
)";

TEST(Buffers, NeverChangeThePicture) {
    // The cameras stand inside the crowd, outside it, outside with left and right swapped, and in
    // orthographic projection. Between them they also use no antialiasing and both of its methods.
    const std::pair<std::string, std::string> views[] = {
        {"location <0, 0, -1> angle 100", ""},
        {"location <9, 4, -9> look_at 0", "+A0.1"},
        {"location <9, 4, -9> right -x look_at 0", "+A0.1 +AM2 +R2"},
        {"orthographic location -z direction 5 * z right 12 * x up 12 * y", ""},
    };
    for (const auto& [camera, options] : views) {
        const std::string scene = "camera { " + camera + " }" + crowd;
        const std::string common = "+W47 +H33 " + options;
        const RunResult buffered = Render(scene, common);
        // Were the buffers not in use here, the comparison below would hold without testing them,
        // so the test stops at once.
        ASSERT_THAT(buffered.statistics, testing::AllOf(HasSubstr("Light Buffer"), HasSubstr("Vista Buffer")));
        const RunResult tree_only = Render(scene, common + " -UL -UV");
        ASSERT_THAT(tree_only.statistics, testing::Not(HasSubstr("Buffer")));
        EXPECT_EQ(Largest_Difference(buffered, tree_only), 0.0) << camera;
        // The threshold lies far above the hundred or so objects in the scene, so this picture is
        // made without the bounding hierarchy and serves as an independent reference.
        EXPECT_EQ(Largest_Difference(buffered, Render(scene, common + " Bounding_Threshold=999")), 0.0) << camera;
    }
}

TEST(Buffers, ASkewedCameraCannotHaveAVistaBuffer) {
    // This right vector leans towards y: its dot product with an upright up vector is 0.5, not 0.
    const std::string scene = "camera { right <1, 0.5, 0> }" + crowd;
    EXPECT_THAT(Render(scene), Fails_With("Cannot use non-perpendicular camera vectors with vista buffer."));
    EXPECT_THAT(Render(scene, "-UV"), Succeeds());
}

TEST(Buffers, DrawVistasOutlinesShapesInRedAndCsgInBlue) {
    const RunResult run = Render(R"(
        camera { orthographic location -5 * z right 4 * x up 4 * y }
        box { <-1.45, -0.45, 0>, <-0.55, 0.45, 1> }
        merge { box { <0.55, -0.45, 0>, <1.45, 0.45, 1> } sphere { <1, 0, 0.5>, 0.1 } })",
                                 "+W40 +H40 +D +UD Bounding_Threshold=1");
    const auto extent_in = [&](int red, int blue) {
        // The starting values form an impossible range, so a colour that is never plotted fails
        // the checks below.
        std::array<int, 2> columns{99, -1};
        for (const PlottedRectangle& plot : run.plotted) {
            if (plot.red == red && plot.blue == blue)
                columns = {std::min(columns[0], plot.x1), std::max(columns[1], plot.x2)};
        }
        return columns;
    };
    // A column is 0.1 wide. The box runs from (-1.45 + 2) / 0.1 = 5.5 to 14.5, covering columns 5
    // to 14, and its outline lies one column further out, at 4 and 15. The merge is the same shape
    // moved by 20 columns.
    EXPECT_THAT(extent_in(255, 0), testing::ElementsAre(4, 15));
    EXPECT_THAT(extent_in(0, 255), testing::ElementsAre(24, 35));
}

}  // namespace
}  // namespace corvel::test
