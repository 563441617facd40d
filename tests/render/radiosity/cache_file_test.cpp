/*
 * Checks the text format of the radiosity cache from two sides. The first tests run whole renders
 * that save, load, stop and continue, and they judge the cache by the picture, the status line and
 * the files left behind. Those that load light usually do so under a black background or with a
 * colour the background lacks, so that the light can only have come from the file. The
 * CacheReading tests skip the renderer and read text straight into an octree to compare single
 * numbers.
 */
#include "render/radiosity/cache_file.h"

#include <bit>
#include <limits>

#include "support/optical_bench.h"

namespace corvel::test {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

// A wall that faces the camera, lit by nothing but the background.
std::string wall(const std::string& keys, const std::string& background = "<0.75, 0.5, 0.25>") {
    return "global_settings { radiosity { " + keys + " } } background { rgb " + background + " } plane { -z, -5" +
           matt + "}";
}

// Reaches the whole of the wall.
const std::string red_sample = "C1\t0\t0\t5\t7f7f00\t0.2500\t0.0000\t0.0000\t1e+002\t100\t7f7f00";

// The wall keeps its default background of <0.75, 0.5, 0.25> here, so a purely red centre proves
// that the loaded sample was used instead of a newly gathered one.
RunResult load(const std::string& cache) {
    return Render(wall(R"(load_file "in.rca" nearest_count 1)"), "", {{"in.rca", cache}});
}

TEST(RadiosityCache, ASavedFileLightsALaterRender) {
    // The stale content must be replaced, not appended to: the pattern below has to match the
    // whole file, and it would fail on a leftover word.
    const RunResult first = Render(wall(R"(save_file "light.rca")"), "", {{"light.rca", "stale"}});
    EXPECT_THAT(first.files.at("light.rca"),
                testing::MatchesRegex("(C1\t[-.0-9e]+\t[-.0-9e]+\t5\t7f7f00\t0.7500\t0.5000\t0.2500\t[.0-9]+\t[.0-9]+\t"
                                      "[0-9a-f]{6}\n)+"));
    EXPECT_THAT(first.files, testing::ElementsAre(Key("light.rca"), Key("scene.kyt"), Key("scene.ppm")));

    // With a background of 0, gathering afresh would give black.
    const RunResult second = Render(wall(R"(load_file "light.rca" nearest_count 1)", "0"), "", first.files);
    EXPECT_THAT(second.status_line, ContainsRegex("Reloaded [0-9]+ values from radiosity cache file."));
    EXPECT_THAT(second.centre(), Is_Colour(0.75, 0.5, 0.25));
}

TEST(RadiosityCache, GivesBrightnessAndSparesThePretrace) {
    // B2 doubles the sample's red of 0.25 to 0.5, and P marks the pretrace as done, so the count
    // below is exactly the 256 pixels of the picture. The text also mixes in a comment, CRLF line
    // ends and a last line without an end.
    const RunResult run = load("; a comment\r\nB2\r\nP\r\n" + red_sample);
    EXPECT_THAT(run.centre(), Is_Colour(0.5, 0, 0));
    EXPECT_EQ(run.pixels_finished, 16 * 16);
}

TEST(RadiosityCache, SkipsDamagedLines) {
    // Each sample line breaks one rule: a mean distance of zero, a negative nearest distance, a
    // value too large for a float, a nan, an infinity, a normal without length, a bad hexadecimal
    // digit and a direction cut short.
    const std::string damaged =
        "C1 0 0 5 7f7f00 1 1 1 0 1 7f7f00\n"
        "C1 0 0 5 7f7f00 1 1 1 1 -1 7f7f00\n"
        "C1 0 0 5 7f7f00 1 1 1 1e39 1 7f7f00\n"
        "C1 nan 0 5 7f7f00 1 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7f00 inf 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7f7f 1 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7fzz 1 1 1 1 1 7f7f00\n"
        "C1 0 0 5 7f7f00 1 1 1 1 1 7f7\n"
        "Bnan\nC\n\n";
    EXPECT_THAT(load(damaged).status_line, HasSubstr("Unable to read any values from the radiosity cache file."));

    // These two lines are well formed and count as values, but must not add their white to the
    // picture: one lies far away with a tiny reach, and the other covers the wall at a depth of
    // -7. The 200 spaces in the third line check that a long line is still read whole.
    const std::string useless = "C1 -1e300 1e300 0 7f7f00 1 1 1 1e-30 1 7f7f00\nC-7 0 0 5 7f7f00 1 1 1 9 9 7f7f00\n";
    const RunResult run = load(damaged + useless + "C1" + std::string(200, ' ') + red_sample.substr(2));
    EXPECT_THAT(run.status_line, HasSubstr("Reloaded 3 values"));
    EXPECT_THAT(run.centre(), Is_Colour(0.25, 0, 0));
}

TEST(RadiosityCache, AStoppedRenderGoesOnWithItsSamples) {
    const int pretraced = 8 * 8;
    // The pretrace takes 64 pixels, so the render stops after 100 of the 256 final ones, in the
    // seventh row.
    RunResult stopped = Render({.scene = wall("brightness 0.5"), .front_end = {.abort_at_pixel = pretraced + 100}});
    ASSERT_EQ(stopped.status, 2);
    EXPECT_THAT(stopped.files.at("scene.rca"), HasSubstr("\nB0.5\nP\n"));

    // Imitates a write that was cut off in the middle of a line. The continued render has to end
    // that line before it appends, or its first new record would be joined to the fragment and
    // lost.
    stopped.files["scene.rca"] += "C1\t0.3";
    const RunResult again =
        Render({.scene = wall("", "0"), .options = "+C", .files = stopped.files, .front_end = {.abort_at_pixel = 1}});
    EXPECT_THAT(again.files.at("scene.rca"), testing::StartsWith(stopped.files["scene.rca"] + "\n"));

    const RunResult continued = Render(wall("nearest_count 1", "0"), "+C", stopped.files);
    // This pixel is in the last row, which the stopped render never reached. Its colour is the old
    // background times the brightness of 0.5, and both can only come from the file, as the new
    // scene has a black background and sets no brightness.
    EXPECT_THAT(continued.pixel(8, 15), Is_Colour(0.375, 0.25, 0.125));
    // About 156 pixels were left. Repeating the pretrace would add 64 and break the limit of 192.
    EXPECT_LT(continued.pixels_finished, 16 * 12);
    EXPECT_THAT(continued.files, Not(Contains(Key("scene.rca"))));

    EXPECT_THAT(Render(wall("", "0"), "", stopped.files).centre(), Is_Grey(0.0)) << "a fresh render ignores them";
}

// The continuation file is normally named after the scene, here scene.rca. When the scene loads or
// saves a file of that name, even spelled with a leading "./", its content must stay free of
// continuation records such as P.
TEST(RadiosityCache, TheContinuationFileStepsAsideForTheScenesOwn) {
    const RunResult loaded =
        Render(wall(R"(load_file "./scene.rca" nearest_count 1)"), "", {{"scene.rca", red_sample}});
    EXPECT_EQ(loaded.files.at("scene.rca"), red_sample);

    const RunResult stopped = Render({.scene = wall(R"(save_file "scene.rca")"), .front_end = {.abort_at_pixel = 100}});
    EXPECT_THAT(stopped.files.at("scene.rca"), Not(HasSubstr("P")));
    EXPECT_THAT(stopped.files.at("scene-continue.rca"), HasSubstr("P"));
}

TEST(RadiosityCache, NoFailureCostsAnExistingFile) {
    const std::string scene = wall(R"(save_file "light.rca")");
    const Files files{{"light.rca", red_sample}, {"scene.rca", red_sample}};

    // Three failures at different stages: a scene that does not parse, a picture whose folder does
    // not exist, and a front end that refuses to write caches. The last one only warns.
    const RunResult unparsed = Render(scene + " sphere {", "", files);
    EXPECT_EQ(unparsed.status, 1);
    EXPECT_THAT(unparsed.files, testing::IsSupersetOf(files));

    const RunResult unwritten = Render(scene, "+Omissing/picture.ppm", files);
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.files.at("light.rca"), red_sample);

    const auto no_caches = [](const std::string&, FileKind kind) { return kind != FileKind::Cache; };
    const RunResult refused = Render({.scene = scene, .files = files, .front_end = {.allow_write = no_caches}});
    EXPECT_THAT(refused, Warns("Could not save radiosity cache file (light.rca)"));
    EXPECT_THAT(refused.files, testing::IsSupersetOf(files));
}

// What one file holds, read straight into a tree.
struct CacheReading : EngineTest {
    // Each call starts with an empty tree and replaces the notes, so no sample or brightness
    // carries over from an earlier text.
    std::vector<RadiositySample> read(const std::string& text) {
        folder.write("in.rca", text);
        const InputStreamPtr stream = New_Input_Stream("in.rca", FileKind::Cache);
        Octree tree;
        notes = Read_Radiosity_Cache(*stream, tree, 1.0);
        std::vector<RadiositySample> samples;
        Walk_Octree(tree, [&](const RadiositySample& sample) { samples.push_back(sample); });
        return samples;
    }

    RadiosityCacheNotes notes;
};

std::string Hexadecimal(double value) {
    std::ostringstream text;
    text << std::hexfloat << value;
    return text.str();
}

// Equal to the last bit, the sign of zero included.
MATCHER_P(Is_Exactly, expected, Hexadecimal(expected)) {
    using Bits = std::conditional_t<sizeof(arg) == 8, std::uint64_t, std::uint32_t>;
    *result_listener << Hexadecimal(arg);
    // Comparing bits tells -0.0 from 0.0, which == treats as equal. The cast gives the expected
    // value the width of the field, so both sides have the same number of bits.
    return std::bit_cast<Bits>(arg) == std::bit_cast<Bits>(static_cast<std::remove_cvref_t<decltype(arg)>>(expected));
}

// The compiler's own reading of the literals is the measure: each is the nearest double or float to its digits.
TEST_F(CacheReading, EveryNumberIsTheNearestValueOfItsType) {
    struct Case {
        std::string fields;  // between the depth and the normal, then between the normal and the nearest direction
        Vector3 point;
        Colour illuminance;
        float mean_distance;
    };
    const double smallest = std::numeric_limits<double>::denorm_min();
    // Most of these sit where a careless reader rounds wrongly. 9007199254740993 is 2^53 + 1, a
    // tie that goes to the even neighbour 2^53. 2.4703282292062328e-324 is just over half the
    // smallest double, so it rounds up to it. -1e-400 vanishes but keeps its sign. The last digits
    // of 1.00000005960464477539062500001 put it just above the middle between two floats; going
    // through a double first would lose them and give 1.0. In "1.5-2" the minus sign alone begins
    // the next number.
    const Case cases[] = {
        {"0.1 -2.5e-3 +7.0000000000000001e-1|0.3000 .5 5.|1e+002", {0.1, -2.5e-3, 0.7}, {0.3F, 0.5F, 5.0F}, 100.0F},
        {"9007199254740993 2.2250738585072011e-308 1.7976931348623157e308|1e-40 3.4028234e38 0|7E-1",
         {9007199254740992.0, 2.2250738585072011e-308, 1.7976931348623157e308},
         {1e-40F, 3.4028234e38F, 0.0F},
         0.7F},
        {"2.4703282292062328e-324 -1e-400 0.1000000000000000055511151231257827021181583404541015625|1e-46 -0 "
         "000.25e1|1.00000005960464477539062500001",
         {smallest, -0.0, 0.1},
         {0.0F, -0.0F, 2.5F},
         1.0000001F},
        {"1.5-2 7|1 1 1|3", {1.5, -2.0, 7.0}, {1.0F, 1.0F, 1.0F}, 3.0F},
    };
    for (const Case& c : cases) {
        const std::size_t bar = c.fields.find('|');
        const std::size_t second_bar = c.fields.find('|', bar + 1);
        const std::string line = "C1 " + c.fields.substr(0, bar) + " 7f7ffe " +
                                 c.fields.substr(bar + 1, second_bar - bar - 1) + " " +
                                 c.fields.substr(second_bar + 1) + " 2 fe7f7f\n";
        const std::vector<RadiositySample> samples = read(line);
        ASSERT_EQ(samples.size(), 1U) << line;
        const RadiositySample& sample = samples.front();
        EXPECT_THAT(sample.point.x, Is_Exactly(c.point.x)) << line;
        EXPECT_THAT(sample.point.y, Is_Exactly(c.point.y)) << line;
        EXPECT_THAT(sample.point.z, Is_Exactly(c.point.z)) << line;
        EXPECT_THAT(sample.illuminance.red, Is_Exactly(c.illuminance.red)) << line;
        EXPECT_THAT(sample.illuminance.green, Is_Exactly(c.illuminance.green)) << line;
        EXPECT_THAT(sample.illuminance.blue, Is_Exactly(c.illuminance.blue)) << line;
        EXPECT_THAT(sample.harmonic_mean_distance, Is_Exactly(c.mean_distance)) << line;
        EXPECT_THAT(sample.nearest_distance, Is_Exactly(2.0F)) << line;
        // The fixed directions in the line show the encoding: 7f stands for 0 and fe for 1, so
        // 7f7ffe is z and fe7f7f is x.
        EXPECT_EQ(sample.normal, (Vector3{0, 0, 1})) << line;
        EXPECT_EQ(sample.nearest_direction, (Vector3{1, 0, 0})) << line;
    }
}

TEST_F(CacheReading, ALineWithAnUnreadableNumberIsSkippedWhole) {
    const std::string after_the_point = " 7f7ffe 1 1 1 1 1 7f7ffe\n";
    // 1.8e308 is just above the largest double. The last entry has only two coordinates, so the
    // normal stands where z belongs.
    for (const std::string point : {"1e 0 0", "1e+ 0 0", "+-1 0 0", ". 0 0", "- 0 0", "0 0 1.8e308", "0 0 -1e999",
                                    "0 0 0x", "0 0 inf", "0 0 nan", "0 0"}) {
        EXPECT_THAT(read("C1 " + point + after_the_point), testing::IsEmpty()) << point;
    }
    // 2147483648 is one more than a signed 32-bit integer holds.
    for (const std::string depth : {"C2147483648", "C", "C+", "C1.5"}) {
        EXPECT_THAT(read(depth + " 0 0 0" + after_the_point), testing::IsEmpty()) << depth;
    }
    EXPECT_THAT(read("C1 0 0 0 7f7ffe 1 1 1 1 3.5e38 7f7ffe\n"), testing::IsEmpty()) << "too large for a float";
    EXPECT_THAT(read("C+1\v0\f0\t 0" + after_the_point), testing::SizeIs(1)) << "a sign and any white space";
}

TEST_F(CacheReading, BrightnessIsTheNumberThatBeginsItsLine) {
    // Text after the number is ignored, so "-3e-2e5" ends before the second e. An exponent without
    // digits or a value too large gives no brightness at all, while one too small gives zero.
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"B 0.25", 0.25},         {"B+.5x", 0.5},      {"B-3e-2e5", -0.03},    {"B1e", std::nullopt},
        {"B1e309", std::nullopt}, {"B", std::nullopt}, {"Binf", std::nullopt}, {"B1e-999", 0.0},
    };
    for (const auto& [line, brightness] : cases) {
        read(line + "\n");
        EXPECT_EQ(notes.brightness, brightness) << line;
    }
}

}  // namespace
}  // namespace corvel::test
