/*
 * Checks where camera rays start and point by letting them hit surfaces whose colour encodes the
 * position. Position_Of turns a pixel back into a point: on the dome around the origin that point
 * is the ray's direction, and on the wall at z = 4 it also reveals a shifted origin. Most expected
 * values come from one off-centre pixel, which shows mistakes in sign or scale that the middle
 * would hide. The last test follows rays that begin inside objects.
 */
#include <cmath>

#include "math/numeric.h"
#include "support/optical_bench.h"

namespace corvel::test {
namespace {

// Every ray from the origin shows its own direction.
const std::string dome = "sphere { 0, 1 hollow " + position_texture + "}";
// The plane's surface is at z = 4, facing the camera.
const std::string wall = "plane { -z, -4 " + position_texture + "}";

// Returns a unit vector; azimuth turns from +z towards +x, and elevation rises towards +y.
Vector3 bearing(double azimuth, double elevation) {
    const double a = Radians(azimuth);
    const double e = Radians(elevation);
    return {std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
}

// In a picture of 6 by 6, pixel (4, 1) lies a quarter of the width right of the middle and a quarter of the height up.
Vector3 seen_in_upper_right(const std::string& scene) {
    const RunResult run = Render(scene, "+W6 +H6");
    EXPECT_THAT(run, Succeeds());
    return Position_Of(run.pixel(4, 1));
}

TEST(CameraRays, EachProjectionLooksWhereItsGeometrySays) {
    const double half_root = std::sqrt(0.5);
    // Turns away from +z by an angle, along the diagonal on which the chosen pixel lies.
    const auto around_axis = [&](double radians) {
        return Vector3{std::sin(radians) * half_root, std::sin(radians) * half_root, std::cos(radians)};
    };
    const double r = half_root;
    const double eased = 1.0 - Square(std::sin(0.375)) / 8.0;
    const Vector3 at_30 = bearing(30, 0);
    const struct {
        std::string camera;
        Vector3 direction;
    } cases[] = {
        {"perspective right 2 * x", {0.5, 0.25, 1}},
        {"perspective right x angle 90", {0.25, 0.25, 0.5}},
        {"fisheye right x angle 180", around_axis(r * half_pi)},
        {"ultra_wide_angle right x angle 120", {0.5, 0.5, 0.75}},
        {"ultra_wide_angle 2 right 2 * x", bearing(Degrees(eased * 0.5 / std::cos(0.25)), Degrees(0.25))},
        {"omnimax right x", around_axis(1.411269 * r - 0.09439 * std::pow(r, 3) + 0.25674 * std::pow(r, 5))},
        {"panoramic right x", bearing(45, 45)},
        {"cylinder 1 up 2 * y angle 120", at_30 + Vector3{0, 0.5, 0}},
        {"cylinder 2 right 2 * x angle 120", bearing(0, 30) + Vector3{0.5, 0, 0}},
        {"cylinder 5 right 2 * x angle 120", at_30 + Vector3{0, Radians(15), 0}},
        {"spherical", bearing(90, 45)},
        {"spherical angle 120", bearing(30, 15)},
        {"spherical angle 120, 80", bearing(30, 20)},
    };
    // Offsets are a quarter of the picture: "spherical" spans 360 by 180 degrees, giving 90 and
    // 45. For "perspective right x angle 90" the direction shrinks to 0.5, so that half the width,
    // 0.5, is seen at 45 degrees.
    for (const auto& [camera, direction] : cases) {
        EXPECT_THAT(seen_in_upper_right("camera { " + camera + " }" + dome), Is_Near(Normalised(direction))) << camera;
    }
}

TEST(CameraRays, SomeProjectionsMoveTheOrigin) {
    // A ray at 30 degrees, a quarter of 120, climbs this far on its way to z = 4.
    const double rise = 4.0 * std::tan(Radians(30));
    EXPECT_THAT(seen_in_upper_right("camera { orthographic right 4 * x up 2 * y }" + wall), Is_Near({1, 0.5, 4}));
    // The 0.5 does not grow with distance, because the origin itself moves along the cylinder's
    // axis.
    EXPECT_THAT(seen_in_upper_right("camera { cylinder 3 up 2 * y angle 120 }" + wall), Is_Near({rise, 0.5, 4}));
    EXPECT_THAT(seen_in_upper_right("camera { cylinder 4 right 2 * x angle 120 }" + wall), Is_Near({0.5, rise, 4}));
}

TEST(CameraRays, OlderScenesAimAtTheLowerLeftCornerOfAPixel) {
    // The corner lies 4/6 - 1/2 = 1/6 from the middle, which is 4/6 at distance 4. Aiming at the
    // centre would give 1.
    EXPECT_THAT(seen_in_upper_right("#version 3.1; camera { right x }" + wall), Is_Near({4.0 / 6, 4.0 / 6, 4}));
}

TEST(CameraRays, AWideFisheyeKeepsItsCircleRoundAndLeavesTheRestTransparent) {
    const RunResult run = Render("camera { fisheye right 2 * x angle 180 }" + dome, "+W10 +H5");
    EXPECT_EQ(run.pixel(0, 0), (Colour{0, 0, 0, 0, 1}));
    EXPECT_EQ(run.pixel(1, 2), (Colour{0, 0, 0, 0, 1}));
    // The circle's radius is half the height, 2.5 pixels. This pixel's centre is 1.5 to the right
    // of the middle, so 1.5 / 2.5 = 0.6 of the 90 degrees. Pixel (1, 2) is 3.5 away and falls
    // outside.
    EXPECT_THAT(Position_Of(run.pixel(6, 2)), Is_Near(bearing(0.6 * 90, 0)));
}

TEST(CameraRays, TheCamerasNormalBendsThem) {
    const RunResult plain = Render("camera {}" + dome);
    EXPECT_GT(Largest_Difference(plain, Render("camera { normal { bumps 0.5 scale 0.2 } }" + dome)), 0.005);
    // Bumps of no height must leave the rays as they were, apart from rounding.
    EXPECT_LT(Largest_Difference(plain, Render("camera { normal { bumps 0 } }" + dome)), 1e-6);
}

TEST(CameraRays, StartInsideTheObjectsAroundTheCamera) {
    // Leaving glass at 30 degrees, the ray bends to asin(0.75).
    const std::string glass = "plane { z, 1 pigment { rgbt 1 } interior { ior 1.5 } }" + wall;
    // The ray covers one unit of depth in glass at 30 degrees and three in air at the wider angle:
    // 0.577 + 3.402 = 3.979. A camera not known to be inside the glass would have the ray bend as
    // if it were entering.
    const double x = std::tan(Radians(30)) + 3.0 * std::tan(std::asin(0.75));
    for (const char* options : {"-MB", "+MB1"}) {
        EXPECT_THAT(Position_Of(Look("0", "<1, 0, sqrt(3)>", glass, options)), Is_Near({x, 0, 4}));
    }
    // Inverse glass holds all that lies outside its box, the camera too: the tree must not lose it.
    const std::string beyond_box = " pigment { rgbt 1 } interior { ior 1.5 } }" + wall;
    for (const std::string& reaching : {
             "sphere { <0, 0, 1001>, 1000 inverse" + beyond_box,
             "union { sphere { <0, 0, 1001>, 1000 inverse } sphere { <9, 9, 9>, 1 }" + beyond_box,
             "merge { sphere { <0, 0, 1001>, 1000 } sphere { <9, 9, 9>, 1 } inverse" + beyond_box,
         }) {
        // A sphere of radius 1000 stands in for the plane, so the curve at the exit point calls
        // for the looser tolerance. The run with +MB1 must then match this one closely.
        const Vector3 seen = Position_Of(Look("0", "<1, 0, sqrt(3)>", reaching, "-MB"));
        EXPECT_THAT(seen, Is_Near({x, 0, 4}, 0.01)) << reaching;
        EXPECT_THAT(Position_Of(Look("0", "<1, 0, sqrt(3)>", reaching, "+MB1")), Is_Near(seen)) << reaching;
    }
    EXPECT_THAT(Render(glass), Warns("Camera is inside a non-hollow object."));
    EXPECT_EQ(Render(dome).warning, "");
    // The radii run from 1 to 101, so all these spheres enclose the camera.
    EXPECT_THAT(Parse("#declare I = 0; #while (I < 101) sphere { 0, 1 + I } #declare I = I + 1; #end"),
                Fails_With("Too many nested objects"));
}

}  // namespace
}  // namespace corvel::test
