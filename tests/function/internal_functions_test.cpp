#include "function/internal_functions.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "math/numeric.h"
#include "support/harness.h"
#include "support/paths.h"
#include "surface/noise.h"

namespace corvel::test {
namespace {

class InternalFunctions : public EngineTest {
protected:
    InternalFunctions() { Initialize_Noise(); }
    ~InternalFunctions() override { Free_Noise_Tables(); }

    double call(int number, std::vector<double> arguments) {
        EXPECT_EQ(Internal_Functions()[number].parameter_count, std::ssize(arguments)) << number;
        return Internal_Functions()[number].routine(arguments.data(), data);
    }

    PrivateData data;
};

TEST_F(InternalFunctions, MeasureWhatTheyAreNamedFor) {
    const struct {
        int number;
        std::vector<double> arguments;
        double expected;
    } cases[] = {
        {57, {2, 3, 6}, 7},
        {61, {2, 3, 6, 4}, 3},
        {70, {0, 4, 5, 2, 1}, 4},
        {71, {0, 1, 2, 1, 2, 1}, 0},                      // on top of the torus
        {60, {4, 5, 0, 0.5, 1.5, 1.5, 1.5}, 4.5 - 1e-6},  // 3 by 4 from the centre of an edge
        {68, {0.6, 0, 0.8, 1, 1}, 0},                     // exponents of 1 make a sphere
        {47, {1, 1, 0}, pi / 4},
        {69, {-1, 5, 0}, -pi / 2},
        {51, {3, 1, 4, 1, 1, 1, 1, 1}, 0},
        {52, {3, 0, 0, 4, 2, 0, 0, 0, 0}, 1},  // one of four bars is at x = 2
        {52, {3, 0, 0, NAN, 2, 0, 0, 0, 0}, 10000},
        {26, {0, pi / 2, 3.5, 0, 1, 0.5, 3, 0, 1, 0}, 0},  // a quarter turn up the rod
        {25, {-2, 0, 0, 1, 1, 0.25, 2, 1, 1, 0}, -0.25},   // in the middle of the wire
        {27, {0.25 + std::sqrt(0.75), 1.5, 0, 0}, 0.25},   // beside the centre of a cell
        {28, {0.25 + std::sqrt(0.75), 1.6, 0, 0}, 0.1},
        {39, {3, 0, 0, 1, 1, 1, 1, 2, 0}, 0},    // the tip of the eight, revolved
        {39, {0, -1, 2, 1, 1, 1, 1, 2, 90}, 0},  // and tilted
        {11, {1000, 0.5, 1000, 1}, 10},
        {11, {NAN, 0, 0, 1}, -10},
        {49, {NAN, 0, 0, 1}, 10},
        {0, {0, 9, 0, 1, 2, 0, 0, 0}, 2},
        {77, {1, 2, 3}, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(call(c.number, c.arguments), c.expected, 1e-12) << c.number;
}

TEST_F(InternalFunctions, TerrainKeepsTheWeightsOfItsFirstCallForAnyNumberOfOctaves) {
    const Vector3 p{0.3, 0.7, 1.9};
    const auto octave = [&](int i) { return 2 * Noise(p * std::pow(2, i), NoiseGenerator::Gradient) - 1; };
    const auto terrain = [&](double roughness, double octaves) {
        return call(29, {p.x, p.y, p.z, roughness, 2, octaves, 0, 0, 3});
    };

    EXPECT_NEAR(terrain(1, -5), octave(0), 1e-12);
    EXPECT_NEAR(terrain(9, 1.5), (octave(0) + octave(1) / 2) * (1 + octave(2) / 4 * 0.5), 1e-12);
    double sum = 0;
    for (int i = 0; i < 27; ++i) sum += octave(i) / std::pow(2, i);
    EXPECT_NEAR(terrain(9, 27), sum, 1e-12);

    const double first = Square(1 - std::abs(octave(0)));
    EXPECT_NEAR(call(59, {p.x, p.y, p.z, 9, 2, 2, 1, 1, 3}), first + first * Square(1 - std::abs(octave(1))) / 2,
                1e-12);
}

// Each declaration has its arguments in the comment above it.
TEST(FunctionsInclude, NamesEveryFunctionWithItsArguments) {
    std::ifstream file(Project_Path("distribution/include/functions.inc"));
    std::string scene;
    std::set<int> numbers;
    for (std::string line, above; std::getline(file, line); above = line) {
        scene += line + "\n";
        if (!line.starts_with("#declare Field_")) continue;
        numbers.insert(std::stoi(line.substr(line.find('(') + 1)));
        scene += "#declare Probe = " + line.substr(9, line.find(" =") - 9) + "(0.5";
        for (auto commas = std::ranges::count(above, ','); commas > 0; --commas) scene += ", 0.5";
        scene += ");\n";
    }
    EXPECT_THAT(Parse(scene), Succeeds());
    EXPECT_EQ(numbers.size(), Internal_Functions().size());
}

}  // namespace
}  // namespace corvel::test
