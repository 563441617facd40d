// Scene fragments that turn a picture into a measuring instrument.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "math/vector.h"
#include "support/harness.h"

namespace corvel::test {

inline const std::string stereo_edition = "#version unofficial binovue 0.2;\n";

// Shows the pigment as it is, whatever the lights.
inline const std::string glow = " finish { ambient 1 diffuse 0 } ";

// White, and as bright as the light that falls on it.
inline const std::string matt = " pigment { rgb 1 } finish { ambient 0 diffuse 1 } ";

// Colours each point within 8 units of the origin by its coordinates; Position_Of reads them back.
inline const std::string position_texture = R"(
    pigment {
        average
        pigment_map {
            [gradient x color_map { [0 rgb 0] [1 rgb 3 * x] }]
            [gradient y color_map { [0 rgb 0] [1 rgb 3 * y] }]
            [gradient z color_map { [0 rgb 0] [1 rgb 3 * z] }]
        }
        scale 16 translate -8
    })" + glow;

inline Vector3 Position_Of(const Colour& colour) {
    return Rgb(colour) * 16.0 - Uniform_Vector(8.0);
}

inline testing::Matcher<Vector3> Is_Near(const Vector3& expected, double tolerance = 1e-4) {
    using testing::DoubleNear;
    using testing::Field;
    return testing::AllOf(Field("x", &Vector3::x, DoubleNear(expected.x, tolerance)),
                          Field("y", &Vector3::y, DoubleNear(expected.y, tolerance)),
                          Field("z", &Vector3::z, DoubleNear(expected.z, tolerance)));
}

inline testing::Matcher<Colour> Is_Grey(double level, double tolerance = 1e-4) {
    return Is_Colour(level, level, level, tolerance);
}

// The colour of the single ray from one point towards another, each given as scene text.
inline Colour Look(const std::string& from, const std::string& at, const std::string& scene,
                   const std::string& options = "") {
    const RunResult run = Render("camera { location " + from + " look_at " + at + " }\n" + scene, "+W1 +H1 " + options);
    EXPECT_EQ(run.status, 0) << run.fatal;
    return run.pixel(0, 0);
}

// The first number after a label in the statistics; 0 when the line is left out.
inline long Statistic(const RunResult& run, const std::string& label, int column = 0) {
    const std::size_t start = run.statistics.find(label);
    if (start == std::string::npos) return 0;
    std::istringstream line(run.statistics.substr(start + label.size()));
    long value = 0;
    for (int i = 0; i <= column; ++i) line >> value;
    return value;
}

// The red bytes of a binary PPM file of the given size, row by row.
inline std::vector<int> Reds_In_File(const RunResult& run, int width, int height) {
    const std::string& file = run.files.at("scene.ppm");
    std::vector<int> reds;
    for (std::size_t at = file.size() - 3U * width * height; at < file.size(); at += 3) {
        reds.push_back(static_cast<unsigned char>(file.at(at)));
    }
    return reds;
}

}  // namespace corvel::test
