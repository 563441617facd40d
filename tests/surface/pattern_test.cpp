/*
 * Compares patterns and warps with values worked out from their formulas. expect_values reads each
 * row of a table through Pattern_At, so a new case needs just one row of pattern text, point and
 * value. Pattern values are expected between 0 and 1, which is why warped squeezes coordinates
 * into that range and stretches them back to show where a warp sends a point. Slope depends on a
 * surface normal and is therefore measured on a Wall.
 */
#include <cmath>
#include <complex>
#include <string>

#include "math/numeric.h"
#include "surface/probes.h"

namespace corvel::test {
namespace {

using namespace std::string_literals;

struct ValueCase {
    const char* pattern;
    Vector3 point;
    double expected;
};

void expect_values(std::initializer_list<ValueCase> cases, const Setting& setting = {}) {
    for (const auto& [pattern, point, expected] : cases) {
        EXPECT_NEAR(Pattern_At(pattern, point, setting), expected, 1e-4)
            << pattern << " at " << point.x << ", " << point.y << ", " << point.z;
    }
}

TEST(Pattern, GeometricPatternsMeasureWhatTheyAreNamedFor) {
    // Boxed is 1 minus the largest coordinate, 1 - 0.8 = 0.2, and stops at 0 outside the box. A
    // gradient normalises its direction: <0, 3, 4> becomes <0, 0.6, 0.8>, so (7, 1, 1) gives 1.4
    // and wraps to 0.4. Leopard squares the mean of three sines: (2 / 3) squared is 4 / 9.
    expect_values({
        {"boxed", {0.5, -0.8, 0.2}, 0.2},
        {"boxed", {1.5, 0, 0}, 0},
        {"planar", {9, -0.25, 9}, 0.75},
        {"cylindrical", {0.3, 9, 0.4}, 0.5},
        {"spherical", {0.2, 0.4, 0.4}, 0.4},
        {"onion", {0, 2.25, 0}, 0.25},
        {"radial", {0, 3, 0}, 0.25},
        {"radial", {0, 0, 1}, 0.75},
        {"radial", {-1, 0, 0}, 0.5},
        {"gradient <0, 3, 4>", {7, 1, 1}, 0.4},
        {"gradient x", {-0.25, 0, 0}, 0.75},
        {"gradient 0", {1, 2, 3}, 0},
        {"marble", {0.2, 5, 5}, 0.4},
        {"wood", {0.3, 0.4, 7}, 1},
        {"leopard", {half_pi, half_pi, 0}, 4.0 / 9},
        {"spiral1 1 ramp_wave", {0, 0.1, 0.2}, 0.8},
        {"spiral1 3 ramp_wave", {-0.1, 0, 0}, 0.35},
        {"spiral2 1 ramp_wave", {0.1, 0, 0}, 0.9},
        {"quilted", {0.5, 0.5, 0.5}, 0},
        {"quilted control0 0 control1 0", {0, 0.5, 0.5}, 0.5 * 0.125 * 1.1547 / 3},
        {"agate agate_turb 0", {3, 3, 0}, std::pow(0.5, 0.77)},
        {"object { sphere { 0, 1 } }", {0.9, 0, 0}, 1},
        {"object { sphere { 0, 1 } translate x * 2 }", {0.9, 0, 0}, 0},
        {"function { x * y }", {5, 0.5, 0}, 0.5},
        {"pigment_pattern { rgb <0, 1, 0> }", {}, 0.589},
    });
}

TEST(Pattern, TilingsNumberTheirTiles) {
    // A point a hair below a boundary, 0.9995, already counts as the next checker cube, so
    // rounding cannot speckle a face lying on the boundary. Brick joints shift from course to
    // course: x = -0.2 is mortar at y = 1 but brick at y = 4, where 3.8 is mortar instead.
    expect_values({
        {"checker", {0, 0, 0}, 0},
        {"checker", {0.9995, 0, 0}, 1},
        {"checker", {-0.5, 0, 0}, 1},
        {"checker", {1e30, 0, 0}, 0},
        {"brick", {2, 1, 1}, 1},
        {"brick", {2, -0.2, 1}, 0},
        {"brick", {-0.2, 1, 1}, 0},
        {"brick", {-0.2, 4, 1}, 1},
        {"brick", {3.8, 4, 1}, 0},
        {"brick brick_size 1 mortar 0.1", {0.5, 0.95, 0.2}, 0},
        {"brick brick_size 1 mortar 0.1", {0.5, 0.85, 0.2}, 1},
    });
}

TEST(Pattern, HexagonsAreThreeColoured) {
    std::vector<Vector3> points;
    std::vector<Vector3> expected;
    for (int column = -3; column <= 3; ++column) {
        for (int row = -3; row <= 3; ++row) {
            // Hexagons with corners at distance 1 have their centres 1.5 apart in x and the square
            // root of 3 apart in z, each column half a row higher than the last.
            const Vector3 centre{1.5 * column, 0.0, std::sqrt(3.0) * (row + 0.5 * column)};
            // The remainder of a negative number is negative in C++, so 3 is added: -2 becomes 1.
            const int item = ((row - column) % 3 + 3) % 3;
            for (int corner = 0; corner < 6; ++corner) {
                // Just inside a corner, where three hexagons meet, a small error in the tiling
                // gives a wrong colour.
                points.push_back(centre + 0.97 * Vector3{std::cos(corner * pi / 3), 0.0, std::sin(corner * pi / 3)});
                expected.emplace_back()[item] = 1.0;
            }
        }
    }
    const std::vector<Colour> colours = Pigment_At("hexagon rgb x, rgb y, rgb z", points);
    for (std::size_t i = 0; i < points.size(); ++i) ASSERT_THAT(Rgb(colours[i]), Is_Near(expected[i], 0.0)) << i;
}

TEST(Pattern, FrequencyPhaseAndWaveShapeTheValue) {
    // Frequency and phase act before the fraction is taken: 0.5 * 3 + 0.1 = 1.6 gives 0.6. A
    // gradient of exactly 1 stays 1, and frequency 0 leaves the value alone, phase included. The
    // cubic wave is x * x * (3 - 2 * x), which at 0.25 is 5 / 32.
    expect_values({
        {"gradient x", {1, 0, 0}, 1},
        {"gradient x frequency 3 phase 0.1", {0.5, 0, 0}, 0.6},
        {"gradient x frequency 0 phase 0.1", {-0.25, 0, 0}, 0.75},
        {"gradient x sine_wave", {0.25, 0, 0}, 1},
        {"gradient x triangle_wave", {0.8, 0, 0}, 0.4},
        {"gradient x scallop_wave", {0.25, 0, 0}, std::sqrt(0.5)},
        {"gradient x cubic_wave", {0.25, 0, 0}, 5.0 / 32},
        {"gradient x poly_wave 3", {0.5, 0, 0}, 0.125},
    });
}

TEST(Pattern, NoisyPatternsAreBuiltFromTheSameNoise) {
    const Vector3 p{0.37, 1.21, -2.53};
    // Bozo shows the bare noise, so the expected sums use the engine's own noise at scaled points.
    // Generator 0 stands for the default, as the dents case relies on.
    const auto noise = [&](double frequency, const char* generator) {
        return Pattern_At("bozo noise_generator "s + generator, p * frequency);
    };
    double granite = 0.0, old_granite = 0.0, wrinkles = 0.0;
    for (double f = 1.0; f <= 32.0; f *= 2.0) {
        // Capping a term at 0.5 limits the six octaves to 0.5 * 1.96875 = 0.984; the form for
        // generator 1 has no such cap.
        granite += std::min(std::abs(1.0 - 2.0 * noise(4.0 * f, "2")), 0.5) / f;
        old_granite += std::abs(0.5 - noise(4.0 * f, "1")) / f;
    }
    for (double f = 1.0; f <= 512.0; f *= 2.0) wrinkles += std::clamp(2.0 * noise(f, "3") - 0.5, 0.0, 1.0) / f / 2.0;
    expect_values({
        {"granite", p, granite},
        {"granite noise_generator 1", p, old_granite},
        {"wrinkles noise_generator 3", p, wrinkles},
        {"dents", p, std::pow(noise(1.0, "0"), 3)},
        {"spotted noise_generator 1 noise_generator 2", p, noise(1.0, "2")},
        {"marble ramp_wave turbulence 0.5 octaves 1 noise_generator 1", p, p.x + 0.5 * noise(1.0, "1")},
    });
    expect_values({{"bumps", p, noise(1.0, "3")}}, {.prelude = "global_settings { noise_generator 3 }"});
}

TEST(Pattern, CellsAreConstantWithinACube) {
    // The cube runs from 2.0 up to but not including 3: 2.0 and 2.9 agree, while 1.9 belongs to
    // the neighbour.
    EXPECT_EQ(Pattern_At("cells", {2.0, 0.1, -0.9}), Pattern_At("cells", {2.9, 0.9, -0.1}));
    EXPECT_NE(Pattern_At("cells", {2.0, 0.1, -0.9}), Pattern_At("cells", {1.9, 0.1, -0.9}));
}

TEST(Pattern, EveryFractalFollowsItsFormula) {
    using Complex = std::complex<double>;
    const Complex here(0.31, 0.22), parameter(-0.12, 0.23);
    const auto expect_orbit = [&](const std::string& pattern, Complex z) {
        // Rules 2 and 3 read the real and imaginary parts of the last z. Setting them for interior
        // and exterior alike makes the result independent of whether the orbit escapes.
        for (const auto& [rule, part] : {std::pair{"2", z.real()}, std::pair{"3", z.imag()}}) {
            const std::string body = pattern + " interior " + rule + ", 1 exterior " + rule + ", 1 frequency 0";
            // Frequency 0 keeps the raw part, except that a negative one has its floor subtracted:
            // -0.3 reads as 0.7.
            EXPECT_NEAR(Pattern_At(body, {0.31, 0.22, 9.0}), part < 0 ? part - std::floor(part) : part, 1e-9) << body;
        }
    };
    for (const int n : {2, 3, 4, 5, 6, 7, 33}) {
        const std::string exponent = " exponent " + std::to_string(n);
        // Two steps start from z = here, which is where one step from 0 would lead. Julia starts
        // at the same point but adds the fixed parameter.
        expect_orbit("mandel 2" + exponent, std::pow(std::pow(here, n) + here, n) + here);
        expect_orbit("julia <-0.12, 0.23>, 2" + exponent, std::pow(std::pow(here, n) + parameter, n) + parameter);
    }
    const auto magnet1 = [](Complex z, Complex c) { return std::pow((z * z + c - 1.0) / (2.0 * z + c - 2.0), 2); };
    const auto magnet2 = [](Complex z, Complex c) {
        const Complex k = (c - 1.0) * (c - 2.0);
        return std::pow((z * z * z + 3.0 * (c - 1.0) * z + k) / (3.0 * z * z + 3.0 * (c - 2.0) * z + k + 1.0), 2);
    };
    // The magnet mandel orbits start from 0 with the point as c; the julia ones start at the point
    // with a fixed c.
    expect_orbit("magnet 1 mandel 2", magnet1(magnet1(0.0, here), here));
    expect_orbit("magnet 2 mandel 2", magnet2(magnet2(0.0, here), here));
    expect_orbit("magnet 1 julia <-0.12, 0.23>, 1", magnet1(here, parameter));
    expect_orbit("magnet 2 julia <-0.12, 0.23>, 1", magnet2(here, parameter));
}

TEST(Pattern, FractalColouringRules) {
    // One step takes 3 to 3 * 3 + 3 = 12, and exterior rule 4 gives 12 * 12 * 0.005 = 0.72.
    // Interior rule 1 keeps the smallest distance from 0: the orbit 0.5, 0.25, 0.0625 times 2
    // gives 0.125.
    expect_values({
        {"mandel 50", {0, 0, 0}, 1},
        {"mandel 10", {0.6, 0, 0}, 0.2},  // 0.96, 1.52, 2.92
        {"mandel 40000", {0.6, 0, 0}, 2.0 / 40000},
        {"mandel 1 exterior 0, 0.3", {3, 0, 0}, 0.3},
        {"mandel 1 exterior 4, 0.005", {3, 0, 0}, 0.72},
        {"mandel 1 exterior 5, 0.1", {0, 2, 0}, 0.4},
        {"mandel 1 exterior 6, 0.05", {3, 0, 0}, 0.6},
        {"julia 0, 2 interior 1, 2", {0.5, 0, 0}, 0.125},
        {"julia 0, 0 interior 6, 2", {0.5, 0.5, 0}, 0.75},
    });
}

TEST(Pattern, DensityFilesAreSampledOrInterpolated) {
    const Setting setting{.files = {{"cube.df3", "\0\2\0\2\0\2\x00\x33\x66\x99\xcc\xff\x00\x00"s},
                                    {"sheet.df3", "\0\2\0\1\0\1\x00\xff"s}}};
    // Moving along one axis at a time gives 0.2, 0.4 and 0.8, which tells the storage order of x,
    // y and z apart. At x = 1 the point is outside and reads 0. Interpolation at the centre
    // averages the eight values, and a side one value thick has nothing to blend.
    expect_values(
        {
            {R"(density_file df3 "cube.df3")", {0.6, 0.1, 0.1}, 0.2},
            {R"(density_file df3 "cube.df3")", {0.1, 0.6, 0.1}, 0.4},
            {R"(density_file df3 "cube.df3")", {0.1, 0.1, 0.6}, 0.8},
            {R"(density_file df3 "cube.df3")", {1, 0.1, 0.6}, 0},
            {R"(density_file df3 "cube.df3" interpolate 1)", {0.5, 0.5, 0.5}, 3.0 / 8},
            {R"(density_file df3 "sheet.df3" interpolate 1)", {0.3, 0.9, 0.9}, 0.3},
        },
        setting);
}

TEST(Pattern, DamagedDensityFilesAreReported) {
    const std::string pigment = R"(pigment { density_file df3 "d.df3" })";
    EXPECT_THAT(Wall(pigment), Fails_With("Cannot read media density file."));
    EXPECT_THAT(Wall(pigment, 0, 0, {.files = {{"d.df3", "\0\1\0"s}}}), Fails_With("Error reading density_file"));

    // The header promises far more data than follows, which is a warning and not an error; the
    // point reads 0.
    const RunResult boastful = Wall(pigment, 0.5, 0.5, {.files = {{"d.df3", "\xff\xff\xff\xff\xff\xff\xff"s}}});
    EXPECT_THAT(boastful, Warns("too short"));
    EXPECT_THAT(boastful.centre(), Is_Colour(0, 0, 0));
}

TEST(Pattern, SlopeWeighsTheNormalAgainstAltitude) {
    // The value follows the angle and not its cosine: <0, 1, -1> is 45 degrees from the normal and
    // gives 0.75, halfway between 0.5 and 1. A range rescales it, (0.5 - 0.25) / (1.25 - 0.25) =
    // 0.25. With altitude, the vector lengths 3 and 1 become weights 0.75 and 0.25.
    const std::pair<const char*, double> cases[] = {
        {"slope -z", 1.0},
        {"slope y", 0.5},
        {"slope <0, 1, -1>", 0.75},
        {"slope { y, 0.25, 1.25 }", 0.25},
        {"slope { y * 3 altitude x, 0, 2 }", 0.75 * 0.5 + 0.25 * 0.125},
    };
    for (const auto& [pattern, value] : cases) {
        EXPECT_THAT(Wall("pigment { "s + pattern + " }").centre(), Is_Colour(value, value, value)) << pattern;
    }
}

// Where the warps send a point, read back one axis at a time.
Vector3 warped(const std::string& warps, const Vector3& point) {
    // Dividing by 100 and adding 0.5 keeps coordinates from -50 to 50 within 0 to 1, where the
    // pattern value does not wrap; the last step undoes it.
    const auto read = [&](const char* axis) {
        return Pattern_At("function { "s + axis + " / 100 + 0.5 } " + warps, point) * 100.0 - 50.0;
    };
    return {read("x"), read("y"), read("z")};
}

TEST(Warp, EachKindMovesPointsByItsFormula) {
    // Modifiers are undone from the last written to the first: 5 under scale 2 is 2.5, repeat
    // leaves 0.5, and translate x gives -0.5. Flip mirrors odd blocks, so 2.5 becomes 0.5 and then
    // 2 - 0.5 = 1.5. Halfway into a black hole of radius 1, the default pull is 0.5 squared, 0.25,
    // of the distance, moving 0.5 to 0.625.
    const std::tuple<const char*, Vector3, Vector3> cases[] = {
        {"scale 2 translate x", {5, 2, 2}, {2, 1, 1}},
        {"warp { repeat x * 2 flip <1, 1, 0> }", {2.5, 1, 1}, {1.5, -1, 1}},
        {"warp { repeat x * 2 flip x offset z }", {4.5, 1, 1}, {0.5, 1, 3}},
        {"translate x warp { repeat x * 2 } scale 2", {5, 0, 0}, {-0.5, 0, 0}},
        {"warp { black_hole 0, 1 }", {0.5, 0, 0}, {0.625, 0, 0}},
        {"warp { black_hole 0, 1 inverse falloff 1 strength 0.5 }", {0.5, 0, 0}, {0.375, 0, 0}},
        {"warp { black_hole 0, 1 }", {1.5, 0, 0}, {1.5, 0, 0}},
        {"warp { black_hole 0, 1 type 1 }", {0.5, 0, 0}, {0.5, 0, 0}},
        {"warp { black_hole x, 1 repeat x * 4 }", {9.5, 0, 0}, {9.625, 0, 0}},
        {"warp { cylindrical }", {0, 5, 2}, {0.25, 5, 2}},
        {"warp { cylindrical dist_exp 2 }", {0, 5, -2}, {3, 5, 2}},
        {"warp { cylindrical orientation y }", {-2, 5, 0}, {0.5, -2, 5}},
        {"warp { cylindrical orientation x }", {-2, 5, 0}, {2, 5, -0.5}},
        {"warp { spherical dist_exp 1 }", {0, -3, 0}, {0, 0, 3}},
        {"warp { spherical }", {0, 1, 1}, {0.25, 0.75, std::sqrt(2.0)}},
        {"warp { toroidal major_radius 3 }", {0, 0.5, 3}, {0.25, 0.75, 0.5}},
        {"warp { toroidal }", {1, 0, 0}, {0, 0, 0}},
        {"warp { planar z, 4 }", {1, 2, 3}, {1, 2, 4}},
        {"warp { planar }", {1, 2, 3}, {1, 2, 0}},
        {"warp { spherical orientation 0 }", {1, 2, 3}, {0, 0, 0}},
    };
    for (const auto& [warps, point, expected] : cases)
        EXPECT_THAT(warped(warps, point), Is_Near(expected, 1e-6)) << warps;
}

TEST(Warp, ClassicTurbulenceActsLastWhereverItIsWritten) {
    const Vector3 point{0.3, 0.7, 1.9};
    const Vector3 classic = warped("scale 3 turbulence <1, 0, 2> octaves 3", point);
    EXPECT_THAT(warped("warp { turbulence <1, 0, 2> octaves 3 } scale 3", point), Is_Near(classic, 1e-9));
    // Without this check, turbulence that did nothing would pass the comparison above.
    EXPECT_THAT(classic, testing::Not(Is_Near(point / 3.0, 0.01)));
    // The y amount of the turbulence is 0, so y is merely scaled.
    EXPECT_NEAR(classic.y, point.y / 3.0, 1e-9);
}

TEST(Warp, RepeatedBlackHolesStrayDifferentlyInEachBlock) {
    const std::string holes = "warp { black_hole x, 1 repeat x * 4 turbulence x / 2 }";
    // Both points lie at the same place in neighbouring blocks, so identical holes would keep them
    // exactly 4 apart.
    EXPECT_GT(std::abs(warped(holes, {5.6, 0, 0}).x - warped(holes, {1.6, 0, 0}).x - 4.0), 1e-4);
}

}  // namespace
}  // namespace corvel::test
