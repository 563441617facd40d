/*
 * Builds small scenes around a piece of surface text, runs the engine on them and turns its output
 * back into numbers. Functions are measured during parsing, by printing their values to the debug
 * stream and reading them back, while walls are measured by rendering a single pixel. The
 * declarations of a Setting go ahead of the probed text, so that text can use them.
 */
#include "surface/probes.h"

#include <cmath>
#include <sstream>

#include "base/messages.h"

namespace corvel::test {
namespace {

// Seventeen significant digits let a double survive the trip through text unchanged.
std::string call_at(const Vector3& point) {
    return String_Printf("Probe(%.17g, %.17g, %.17g)", point.x, point.y, point.z);
}

std::istringstream printed_by(const std::string& scene, const Setting& setting) {
    const RunResult run = Parse(setting.prelude + "\n" + scene + "\nsphere { 0, 1 pigment { rgb 1 } }", setting.files);
    // A fatal assertion cannot be used in a function that returns a value, so after a failure the
    // caller still gets whatever was printed.
    EXPECT_THAT(run, Succeeds());
    return std::istringstream(run.debug);
}

// The view is one ten-millionth of a unit wide, so its single pixel samples practically one point.
// The camera comes before the scene text, so a #version in a prelude does not affect how it is
// read.
RunResult render_wall(const std::string& scene, double x, double y, const Setting& setting) {
    const std::string camera =
        String_Printf("camera { orthographic location <%.17g, %.17g, -5> right x / 1e7 up y / 1e7 }\n", x, y);
    return Render(camera + scene, "+W1 +H1 " + setting.options, setting.files);
}

}  // namespace

std::vector<Colour> Pigment_At(const std::string& body, const std::vector<Vector3>& points, const Setting& setting) {
    std::string scene = "#declare Probe = function { pigment { " + body + " } }\n";
    // All points share one parse, and each prints its own line of five numbers.
    for (const Vector3& point : points)
        scene += "#debug concat(vstr(5, " + call_at(point) + ", \" \", 0, 9), \"\\n\")\n";
    std::istringstream printed = printed_by(scene, setting);
    std::vector<Colour> colours(points.size());
    for (Colour& c : colours) printed >> c.red >> c.green >> c.blue >> c.filter >> c.transmit;
    // A stream that has failed stays failed, so one check after the loop catches a shortage at any
    // point.
    EXPECT_TRUE(printed) << printed.str();
    return colours;
}

Colour Pigment_At(const std::string& body, const Vector3& point, const Setting& setting) {
    return Pigment_At(body, std::vector{point}, setting).front();
}

double Pattern_At(const std::string& body, const Vector3& point, const Setting& setting) {
    double value = 0.0;
    std::istringstream printed = printed_by(
        "#declare Probe = function { pattern { " + body + " } }\n#debug str(" + call_at(point) + ", 0, 12)", setting);
    EXPECT_TRUE(printed >> value) << printed.str();
    return value;
}

RunResult Wall(const std::string& modifiers, double x, double y, const Setting& setting) {
    // The default finish precedes the prelude, which lets declared textures pick it up and lets a
    // prelude replace it.
    return render_wall(
        "#default { finish { ambient 1 diffuse 0 } }\n" + setting.prelude + "\nplane { -z, 0 " + modifiers + " }", x, y,
        setting);
}

Vector3 Normal_At(const std::string& body, double x, double y, const Setting& setting) {
    const std::string lights =
        "light_source { <1, 0, -4> * 1e6, rgb x } light_source { <0, 1, -4> * 1e6, rgb y }"
        "light_source { <0, 0, -4> * 1e6, rgb z }\n";
    const RunResult run =
        render_wall(lights + setting.prelude +
                        "\nplane { -z, 0 pigment { rgb 1 } finish { ambient 0 diffuse 0.5 } normal { " + body + " } }",
                    x, y, setting);
    EXPECT_THAT(run, Succeeds());
    // Each light has its own primary colour, so each channel holds the cosine for one light,
    // halved by diffuse 0.5.
    const Vector3 cosines = 2.0 * Rgb(run.centre());
    const double length = std::sqrt(17.0);
    // The slanted lights lie along (1, 0, -4) and (0, 1, -4), of length sqrt(17), so sqrt(17) *
    // cosines.x = n.x - 4 * n.z, and the frontal light gives n.z = -cosines.z. A smooth wall
    // yields 4 - 4 = 0 for x and y. This holds only while the normal faces all three lights,
    // because a light behind the surface adds nothing rather than a negative amount.
    return {length * cosines.x - 4.0 * cosines.z, length * cosines.y - 4.0 * cosines.z, -cosines.z};
}

}  // namespace corvel::test
