/*
 * Calls the engine's built-in functions by their number in a table and compares the results with
 * values known by other means: points that can be checked by hand, a column of values at two fixed
 * places, and noise sums rebuilt octave by octave from Noise. The calls go through the fixture,
 * which hands over one PrivateData for the whole test, so what a function stores there is seen by
 * later calls in that test. The last test needs no fixture: it turns the shipped include file into
 * a scene that also calls what it declares.
 */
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

    // The number is an index into the table and has to lie within it. The routine gets a bare
    // pointer and no length, so the count of arguments is compared with the table's first.
    double call(int number, std::vector<double> arguments) {
        EXPECT_EQ(Internal_Functions()[number].parameter_count, std::ssize(arguments)) << number;
        return Internal_Functions()[number].routine(arguments.data(), data);
    }

    // Carries what functions keep from one call to the next. GoogleTest builds a new fixture for
    // each test, so nothing kept here passes between tests.
    PrivateData data;
};

TEST_F(InternalFunctions, MeasureWhatTheyAreNamedFor) {
    // In the plainest rows 57 gives sqrt(4 + 9 + 36) = 7, and 61 takes its fourth argument from
    // that, 7 - 4 = 3. The rows with NAN pin what comes out in place of a NaN, which differs by
    // function: -10 for 11, 10 for 49 and 10000 for 52.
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
        {39, {3, 0, 0, 1, 1, 1, 1, 2, NAN}, -10},
        {11, {1000, 0.5, 1000, 1}, 10},
        {11, {NAN, 0, 0, 1}, -10},
        {49, {NAN, 0, 0, 1}, 10},
        {0, {0, 9, 0, 1, 2, 0, 0, 0}, 2},
        {77, {1, 2, 3}, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(call(c.number, c.arguments), c.expected, 1e-12) << c.number;
}

// Scenes depend on every formula as it stands. These values were worked out by a separate program.
TEST_F(InternalFunctions, EveryFormulaHasItsValueAtTwoPlaces) {
    // The first three numbers are the point and the rest are parameters. A function takes as many
    // from the front as its count says; 24 takes all 13, so neither list may be shorter.
    const double first[] = {0.43, -0.37, 0.29, 2.3, 1.3, 0.6, 0.8, 0.45, 1.7, 20, 0.9, 0.35, 0.55};
    const double second[] = {-1.1, 0.7, -0.9, 0.002, 0.75, 1.2, 0.4, 1.6, 0.3, 35, 2.5, 1.4, 0.65};
    // Numbers 29, 58, 59, 76, 77 and 78 have no row here; the other tests call them.
    const struct {
        int number, parameter_count;
        double at_first, at_second;
    } cases[] = {
        // clang-format off
        {0, 8, 0.189961654992, 0.00106332881134},           {1, 8, -0.826687480367, 0.000281476066945},
        {2, 8, -0.578593896918, -0.000152003915999},        {3, 8, -0.0268583902834, -0.00830869690065},
        {4, 5, -10, -0.0140034625},                         {5, 5, -0.676530763, -0.0104792},
        {6, 8, -0.578983488775, -0},                        {7, 7, 0.44123692026, 0.0353004441143},
        {8, 5, -10, -10},                                   {9, 4, -0.290116286932, 1.58226921592},
        {10, 7, 0.556341012578, -0.428442006126},           {11, 4, 0.886765207, 0.0005602},
        {12, 4, 0.367632, 0.001548},                        {13, 4, 0.402934125, -0.0104458},
        {14, 4, -0.048944897, -0.0070544},                  {15, 9, -0.0453843759958, -0.000894566438742},
        {16, 9, -10, -0.0316304679613},                     {17, 6, 1.11344420606, 1.20084546883},
        {18, 4, 0.0242339172158, 8.9776e-05},               {19, 7, 0.126173025734, -1.56372525668},
        {20, 6, 0.1833146, 0.013072},                       {21, 9, -0.220529867939, -0.00144461204751},
        {22, 4, -0.452077817555, -0.00274641},              {23, 4, 0.166308752815, -0.041138134},
        {24, 13, 0.668652099196, -0.476732959645},          {25, 10, 0.718652099196, 0.621267040355},
        {26, 10, 0.310107308401, 0.602948314266},           {27, 4, 0.5354293994, 0.809807621135},
        {28, 4, 0.187390923627, 0.197372055837},            {30, 4, 10, 2.557227592},
        {31, 6, -4.085433167, 0.0017996875},                {32, 7, 0.594505831744, -0.0832948078998},
        {33, 6, -0.73872659572, -0.000343592},              {34, 9, -0.315196316463, -0.00106039820376},
        {35, 4, -2.66865188159, 0.034158378},               {36, 4, -1.383970352, 0.0022392},
        {37, 7, 0.9609700288, -0.01176776},                 {38, 4, -0.161662423, -0.0031082},
        {39, 9, -0.302304856638, -0.000926647613538},       {40, 8, 0.279945740636, 0.6022291236},
        {41, 4, -0.445184642, -0.0245908},                  {42, 4, -1.4203328, -0.006788},
        {43, 4, 0.402934125, -0.0104458},                   {44, 7, -8.438950263, -0.0150915125},
        {45, 4, -1.4697, -0.00264},                         {46, 6, -4.985119452, -0.0057495125},
        {47, 3, 2.19045089313, 1.11315198675},              {48, 4, -0.795564411, -0.0002994},
        {49, 4, 0.404066323, 0.0081902},                    {50, 10, -2.29394819265, -0.00289933993728},
        {51, 8, -1.3503992253, -0.215092959645},            {52, 9, 1.00339413177, 10000},
        {53, 4, 1.19998423543, 0.99069278799},              {54, 4, -0.945899886, -0.0028404},
        {55, 4, -0.91336496, -0.000216},                    {56, 6, 1.09188797, -0.0061772},
        {57, 3, 0.637102817448, 1.58429795178},             {60, 7, 0.787700410435, 0.611112366352},
        {61, 4, -1.66289718255, 1.58229795178},             {62, 8, 0.478689958066, 1.26021640064},
        {63, 7, -1.91862421167, 0.699714878516},            {64, 9, 0.0371028174479, 0.384297951775},
        {65, 4, -0.014345537, -0.0053258},                  {66, 7, 0.384447944, -0.00611552},
        {67, 10, -1.60758237475, -0.00191331781085},        {68, 5, 0.0124419264789, -0.307570416705},
        {69, 3, 0.977446180638, -2.2565258377},             {70, 5, 0.5193681166, 0.832504006895},
        {71, 6, -2.748290263, 0.0037598875},                {72, 4, -10, -0.0123148},
        {73, 4, -0.4968391, -0.001286},                     {74, 5, 4.325219, -0.002378},
        {75, 9, 2.81500033897, 0.00156705105997},
        // clang-format on
    };
    for (const auto& [number, count, at_first, at_second] : cases) {
        // At the first place 57 gives sqrt(0.1849 + 0.1369 + 0.0841) = 0.6371, and 61, with one
        // argument more, gives 0.6371 - 2.3 = -1.6629. The expected values are rounded to about 12
        // digits, hence a wider tolerance than in the test above.
        EXPECT_NEAR(call(number, {first, first + count}), at_first, 1e-9) << number;
        EXPECT_NEAR(call(number, {second, second + count}), at_second, 1e-9) << number;
    }
    EXPECT_NEAR(call(8, {0.43, -0.37, 0.29, 0.07, 1.3}), -2.78354610879, 1e-9);  // clamped at both of those places
}

TEST_F(InternalFunctions, NoiseSumsFollowTheirParameters) {
    const Vector3 p{0.3, 0.7, 1.9};
    const auto noise = [&](double scale) { return Noise(p * scale, NoiseGenerator::Gradient); };
    EXPECT_EQ(call(76, {p.x, p.y, p.z}), Noise(p));
    // -1 has both of those bits set, so it selects the same generator as the 3 that ends the calls
    // below.
    EXPECT_EQ(call(78, {p.x, p.y, p.z, -1}), noise(1));  // only the low two bits choose the generator

    // Lacunarity 3, two and a half octaves, gain 0.4, offset 0.2, centre 0.7.
    const auto crease = [&](double scale) { return std::abs(noise(scale) - 0.7) / 0.7 - 0.2; };
    // The weights are 1, 0.4 and 0.08, which is half of 0.4 squared because only half of the third
    // octave counts. The sum is divided by 1 less the offset, 0.8, and by the total weight, 1.48.
    EXPECT_NEAR(call(58, {p.x, p.y, p.z, 3, 2.5, 0.4, 0.2, 0.7, 3}),
                (crease(1) + 0.4 * crease(3) + 0.08 * crease(9)) / 0.8 / 1.48, 1e-12);

    // Weights 1, 1/3, 1/9. Offset 0.5, and each octave is scaled by the square of the sum so far.
    double height = 2 * noise(1) - 0.5;
    for (const double scale : {3.0, 9.0}) height += (2 * noise(scale) - 0.5) / scale * Square(height);
    EXPECT_NEAR(call(29, {p.x, p.y, p.z, 1, 3, 3, 0.5, 2, 3}), height, 1e-12);

    // A large gain saturates the feedback from one ridge to the next; a negative one cuts it off.
    const auto ridge = [&](double scale) { return Square(1.5 - std::abs(2 * noise(scale) - 1)); };
    // The fraction in 2.5 octaves does not fade the last ridge as it does in 58: all three count
    // in full.
    EXPECT_NEAR(call(59, {p.x, p.y, p.z, 1, 3, 2.5, 1.5, 99, 3}), ridge(1) + ridge(3) / 3 + ridge(9) / 9, 1e-12);
    EXPECT_NEAR(call(59, {p.x, p.y, p.z, 1, 3, 2.5, 1.5, -1, 3}), ridge(1), 1e-12);
}

TEST_F(InternalFunctions, TerrainKeepsTheWeightsOfItsFirstCallForAnyNumberOfOctaves) {
    const Vector3 p{0.3, 0.7, 1.9};
    const auto octave = [&](int i) { return 2 * Noise(p * std::pow(2, i), NoiseGenerator::Gradient) - 1; };
    // An exponent of 0 turns the scaling by the sum so far into a factor of 1, so a whole number
    // of octaves gives a plain weighted sum.
    const auto terrain = [&](double roughness, double octaves) {
        return call(29, {p.x, p.y, p.z, roughness, 2, octaves, 0, 0, 3});
    };

    // As the first call, this one fixes the weights 1, 1/2, 1/4 and so on by its roughness of 1.
    // Fewer than one octave still gives the first.
    EXPECT_NEAR(terrain(1, -5), octave(0), 1e-12);
    // A roughness of 9 would make the second weight 1/512, yet it stays 1/2. The half octave left
    // over multiplies the sum instead of adding to it.
    EXPECT_NEAR(terrain(9, 1.5), (octave(0) + octave(1) / 2) * (1 + octave(2) / 4 * 0.5), 1e-12);
    double sum = 0;
    // More octaves than the earlier calls asked for, so the kept weights have to grow, still with
    // a roughness of 1.
    for (int i = 0; i < 27; ++i) sum += octave(i) / std::pow(2, i);
    EXPECT_NEAR(terrain(9, 27), sum, 1e-12);

    // However many octaves, each frequency is the one before times the lacunarity.
    fields::OctaveWeights weights(0.7, 2.1);
    weights.cover(28);
    double frequency = 1;
    // The comparison is exact, so the weights have to come from the same running product;
    // std::pow(2.1, i) may round differently.
    for (int i = 0; i <= 28; ++i, frequency *= 2.1) EXPECT_EQ(weights[i], std::pow(frequency, -0.7)) << i;

    const double first = Square(1 - std::abs(octave(0)));
    // Function 59 shares the weights that 29 left behind: its second ridge is halved in spite of
    // the roughness of 9.
    EXPECT_NEAR(call(59, {p.x, p.y, p.z, 9, 2, 2, 1, 1, 3}), first + first * Square(1 - std::abs(octave(1))) / 2,
                1e-12);
}

// Each declaration has its arguments in the comment above it.
TEST(FunctionsInclude, NamesEveryFunctionWithItsArguments) {
    std::ifstream file(Project_Path("distribution/include/functions.inc"));
    std::string scene;
    std::set<int> numbers;
    // The loop's step sets the line above, and continue reaches that step too, so skipped lines
    // are remembered as well.
    for (std::string line, above; std::getline(file, line); above = line) {
        scene += line + "\n";
        if (!line.starts_with("#declare Field_")) continue;
        numbers.insert(std::stoi(line.substr(line.find('(') + 1)));
        // Position 9 is just past "#declare ". The probe starts with one argument and gains one
        // for each comma in the comment, so two commas make a call with three.
        scene += "#declare Probe = " + line.substr(9, line.find(" =") - 9) + "(0.5";
        for (auto commas = std::ranges::count(above, ','); commas > 0; --commas) scene += ", 0.5";
        scene += ");\n";
    }
    EXPECT_THAT(Parse(scene), Succeeds());
    // A set counts a repeated number once, so declaring one function twice cannot make up for
    // leaving another out.
    EXPECT_EQ(numbers.size(), Internal_Functions().size());
}

}  // namespace
}  // namespace corvel::test
