// The text object and the font reader behind it.
#include <filesystem>

#include "geometry/font/tiny_font.h"
#include "geometry/traced_shape.h"

namespace corvel::test {
namespace {

// Every text is tilted by a thousandth of a degree.
constexpr double tilt = 2e-4;

// The rest begins with the offset between letters, and modifiers may follow it. The letters are
// 0.5 thick.
TracedShape text(const std::string& font_bytes, const std::string& string, const std::string& rest = "0") {
    return {"text { ttf \"tiny\" \"" + string + "\" 0.5, " + rest + " }", {{"tiny.ttf", font_bytes}}};
}

// The right edge of the box tells which glyph was drawn: for a single letter of the plain font it
// is 0.1 for glyph 0, 0.5 for glyph 1 and 0.7 for glyph 2.
double width_of(const TinyFont& font, const std::string& string, const std::string& preamble = "") {
    TracedShape shape = text(font.bytes(), string);
    shape.preamble = preamble;
    return shape.extent().upper.x;
}

// Parses the bare text object and hands back the result, so that a test can expect a failure or a
// warning. The query methods of TracedShape expect success instead.
RunResult parse(const std::string& font_bytes, const std::string& string = "A") {
    const TracedShape shape = text(font_bytes, string);
    return Parse(shape.text, shape.files);
}

// Glyph 1 is the one that "A" selects in the plain font.
TinyFont font_with_a(const std::string& glyph) {
    TinyFont font;
    font.glyphs[1] = glyph;
    return font;
}

TEST(Text, ALetterIsAPrismWhoseWallNormalsPointInwards) {
    const TracedShape letter = text(TinyFont{}.bytes(), "A");
    EXPECT_THAT(letter.hit({0.2, 0.3, -1}, {0, 0, 1}).normal, Lies_At(0, 0, -1, tilt));
    EXPECT_THAT(letter.hit({0.2, 0.3, 1}, {0, 0, -1}).point, Lies_At(0.2, 0.3, 0.5, tilt));
    EXPECT_THAT(letter.hit({2, 0.3, 0.2}, {-1, 0, 0}).point, Lies_At(0.5, 0.3, 0.2, tilt));
    // The ray comes down from above, yet the normal points down as well, into the letter. The
    // front face, by contrast, has its normal towards the viewer.
    EXPECT_THAT(letter.hit({0.2, 3, 0.2}, {0, -1, 0}).normal, Lies_At(0, -1, 0, tilt));
    EXPECT_FALSE(letter.hit({2, 0.3, 0.6}, {-1, 0, 0}));
    EXPECT_THAT(letter.holds_each({{0.2, 0.3, 0.2}, {0.6, 0.3, 0.2}, {0.2, 0.3, 0.6}}),
                testing::ElementsAre(true, false, false));
}

TEST(Text, CurvesAreTheSameWhereverTheContourStartsAndAtAnySize) {
    // The arch y = 2 x (1 - x), then a ring of control points only.
    std::vector<OutlinePoint> arch{{0, 0}, {500, 1000, false}, {1000, 0}};
    // Each turn moves the first point to the end, so the contour also gets to start at its control
    // point, off the curve.
    for (std::size_t start = 0; start < arch.size(); ++start) {
        const std::string font = font_with_a(Simple_Glyph(arch)).bytes();
        EXPECT_THAT(text(font, "A").hit({0.25, 2, 0.2}, {0, -1, 0}).point, Lies_At(0.25, 0.375, 0.2, tilt));
        // Everything grows by 1e6, the allowance for the tilt included: 0.375 becomes 3.75e5.
        EXPECT_NEAR(text(font, "A", "0 scale 1e6").hit({2.5e5, 2e6, 2e5}, {0, -1, 0}).point.y, 3.75e5, 1e6 * tilt);
        EXPECT_THAT(text(font, "A").holds_each({{0.25, 0.37, 0.2}, {0.25, 0.38, 0.2}}),
                    testing::ElementsAre(true, false));
        std::rotate(arch.begin(), arch.begin() + 1, arch.end());
    }
    const TinyFont ring =
        font_with_a(Simple_Glyph({{0, 0, false}, {0, 1000, false}, {1000, 1000, false}, {1000, 0, false}}));
    // Between two control points the curve passes through their midpoint. Round the corner (0, 0)
    // it runs from (500, 0) to (0, 500), and its middle is a quarter of each, 125 units or 0.125.
    EXPECT_THAT(text(ring.bytes(), "A").hit({-1, -1, 0.2}, {1, 1, 0}).point, Lies_At(0.125, 0.125, 0.2, tilt));
}

TEST(Text, ACurveThatIsStraightInYStillBoundsTheInside) {
    // 0.1 - 2 * 0.4 + 0.7 is rounding noise rather than 0.
    const TinyFont font = font_with_a(Simple_Glyph({{0, 100}, {0, 700}, {600, 400, false}}));
    // At the heights 0.2 to 0.6 the curve is at least 0.16 from the y axis, so the whole sampled
    // box is inside the letter.
    const std::vector<bool> inside =
        text(font.bytes(), "A").holds_each(Scattered_Points({{0.01, 0.2, 0.1}, {0.1, 0.6, 0.4}}, 40));
    EXPECT_THAT(inside, testing::Each(true));
}

TEST(Text, SpacingComesFromAdvancesOffsetAndKerning) {
    // Each letter advances by 1 plus the offset, so B starts at 2 * 1.1 = 2.2 and ends at 2.9. It
    // is raised by 2 * 0.2, and the z offset has no effect.
    EXPECT_THAT(text(TinyFont{}.bytes(), "AAB", "<0.1, 0.2, 9>").extent().upper, Lies_At(2.9, 1.4, 0.5, tilt));

    const auto corner_of_ab = [](std::initializer_list<std::pair<int, int>> coverages_and_values) {
        std::string kern = Words({0, std::ssize(coverages_and_values)});
        // Every subtable is 13 words, hence the length 26, and holds two pairs. The value 999 is
        // for the glyphs 1 and 1, which "AB" doesn't contain, so it would show if the wrong pair
        // were used.
        for (const auto& [coverage, value] : coverages_and_values)
            kern += Words({0, 26, coverage, 2, 0, 0, 0, 1, 1, 999, 1, 2, value});
        return text(TinyFont{.overrides = {{"kern", kern}}}.bytes(), "AB").extent().upper;
    };
    // Without kerning the edge is at 1.7. Plain subtables add up: -100 - 50 = -150 units gives
    // 1.55.
    EXPECT_THAT(corner_of_ab({{0x1, -100}, {0x1, -50}}), Lies_At(1.55, 1, 0.5, tilt));
    EXPECT_THAT(corner_of_ab({{0x1, -100}, {0x9, 30}}), Lies_At(1.73, 1, 0.5, tilt));    // override
    EXPECT_THAT(corner_of_ab({{0x1, -300}, {0x3, -200}}), Lies_At(1.5, 1, 0.5, tilt));   // minimum
    EXPECT_THAT(corner_of_ab({{0x5, 250}, {0x0, 400}}), Lies_At(1.7, 1.25, 0.5, tilt));  // cross-stream; vertical text
    // The value 0x8000 sets the cross-stream shift back to 0, which undoes the 250. The last
    // subtable has 1 as its format in the high byte and is passed over, so its 70 is not added.
    EXPECT_THAT(corner_of_ab({{0x5, 250}, {0x5, 0x8000}, {0x101, 70}}), Lies_At(1.7, 1, 0.5, tilt));
}

TEST(Text, GlyphsWithoutDataAndSpacesOnlyAdvance) {
    const TinyFont spaced{.maps = {{1, 0, Format6_Map(' ', {1, 2})}}};
    // Glyph 1 is empty in the first font. In the second it has an outline, but it stands for the
    // space and must not be drawn. Either way the first surface met is the second letter's, at x =
    // 1.
    for (const TracedShape& shape : {text(font_with_a("").bytes(), "AB"), text(spaced.bytes(), " !")}) {
        EXPECT_THAT(shape.hit({-1, 0.5, 0.2}, {1, 0, 0}).point, Lies_At(1, 0.5, 0.2, tilt));
    }
}

TEST(Font, CharacterMaps) {
    // One segment that covers a single code. The glyph is the code plus the delta modulo 65536, so
    // 'A' with the delta 2 - 'A' gives 2.
    const auto format4 = [](int code, int delta) { return Words({4, 0, 0, 2, 0, 0, 0, code, 0, code, delta, 0}); };
    // The range offset 2 leads to the word right after it, the entry. The delta 1 is added to an
    // entry other than 0, so 1 gives glyph 2 while 0 stays glyph 0.
    const auto format4_array = [](int entry) { return Words({4, 0, 0, 2, 0, 0, 0, 'A', 0, 'A', 1, 2, entry}); };
    // Codes below 'A' get glyph 0 and those from 'A' to 255 get glyph 2.
    const std::string format0 = Words({0, 0, 0}) + std::string('A', '\0') + std::string(256 - 'A', '\2');
    const std::pair<TinyFont::Map, double> cases[] = {
        {{1, 0, format0}, 0.7},
        {{3, 1, format4('A', 2 - 'A')}, 0.7},
        {{3, 0, format4(0xF041, 2 - 0xF041)}, 0.7},
        {{0, 3, format4_array(1)}, 0.7},
        {{3, 1, format4_array(0)}, 0.1},
        {{1, 0, Format6_Map('A', {77})}, 0.1},
        {{1, 0, Format6_Map('B', {2})}, 0.1},
        {{3, 1, Words({12, 0, 0})}, 0.1},
    };
    for (const auto& [map, width] : cases)
        EXPECT_NEAR(width_of({.maps = {map}}, "A"), width, tilt) << &map - &cases[0].first;
    // The low byte of 0x141 is 'A', so a code cut down to a byte would wrongly find glyph 2.
    EXPECT_NEAR(width_of({.maps = {{1, 0, format0}}}, "\\u0141"), 0.1, tilt);

    const TinyFont both{.maps = {{3, 1, Format6_Map('A', {2})}, {1, 0, Format6_Map('A', {1})}}};
    // The two maps disagree on purpose, so the width shows which was used: the (1, 0) map by
    // default, the (3, 1) map under utf8.
    EXPECT_NEAR(width_of(both, "A"), 0.5, tilt);
    EXPECT_NEAR(width_of(both, "A", "global_settings { charset utf8 }"), 0.7, tilt);
    EXPECT_THAT(parse(both.bytes(), "Z"), Warns("Character 90 (0x5A) not found in"));
}

TEST(Font, CompositeGlyphsPlaceTheirParts) {
    const auto corner_of = [](const std::string& components) {
        return text(font_with_a(Composite_Glyph(components)).bytes(), "A").extent().upper;
    };
    // The flag 0x20 announces a further part, and 0x02 makes the arguments offsets. The corner of
    // glyph 2, (0.7, 1), moves by 0.02 and -0.01.
    EXPECT_THAT(corner_of(Words({0x22, 0, 0, 0x02, 2, 0x14F6})),
                Lies_At(0.72, 0.99, 0.5, tilt));  // byte offsets 20, -10
    // The flag 0x01 makes the offsets whole words and 0x08 adds one scale, where 0x4000 is 1. That
    // gives 0.7 * 0.5 + 0.3 = 0.65.
    EXPECT_THAT(corner_of(Words({0x0B, 2, 300, 0, 0x2000})), Lies_At(0.65, 0.5, 0.5, tilt));
    EXPECT_THAT(corner_of(Words({0x42, 2, 0, 0x2000, 0x1000})), Lies_At(0.35, 0.25, 0.5, tilt));
    // A full matrix that adds half of y to x: 0.7 + 0.5 * 1 = 1.2.
    EXPECT_THAT(corner_of(Words({0x82, 2, 0, 0x4000, 0, 0x2000, 0x4000})), Lies_At(1.2, 1, 0.5, tilt));  // slanted
    // Without the flag 0x02 the arguments are point numbers to be matched, which brings only a
    // warning.
    EXPECT_THAT(parse(font_with_a(Composite_Glyph(Words({0, 2, 0}))).bytes()),
                Warns("Cannot handle part of glyph 65 (0x41)."));
}

TEST(Font, ACollectionGivesItsFirstFont) {
    // The header is four fields of 4 bytes, so the font starts at byte 16. Table offsets count
    // from the start of the whole file, hence the argument of bytes.
    const std::string collection = "ttcf" + Long(0x10000) + Long(1) + Long(16) + TinyFont{}.bytes(16);
    EXPECT_NEAR(text(collection, "B").extent().upper.x, 0.7, tilt);
}

TEST(Font, DamageIsReported) {
    const auto with_table = [](const char* tag, const std::string& table) {
        return TinyFont{.overrides = {{tag, table}}}.bytes();
    };
    // The third word of maxp is the number of glyphs, tried as 0 and as far more than the font
    // holds. The last case is a composite glyph that names itself as its part, which has to end in
    // an error rather than in endless recursion.
    const std::pair<std::string, const char*> cases[] = {
        {"ab", "Cannot read TrueType font file table tag"},
        {with_table("glyf", ""), "Invalid TrueType font headers in"},
        {with_table("head", std::string(54, 'x')), "Bad magic number (0x78787878)"},
        {with_table("maxp", Words({1, 0, 0})), "Invalid TrueType font data in"},
        {with_table("maxp", Words({1, 0, 60000})), "Error reading TrueType font file at line"},
        {with_table("glyf", Rectangle_Glyph(1, 1)), "Invalid TrueType font data in"},
        {font_with_a(Words({2, 0, 0, 0, 0, 3, 3, 0})).bytes(), "Invalid TrueType font data in"},
        {font_with_a(Composite_Glyph(Words({0x02, 1, 0}))).bytes(), "Invalid TrueType font data in"},
    };
    for (const auto& [bytes, message] : cases) EXPECT_THAT(parse(bytes), Fails_With(message));
    EXPECT_THAT(Parse("text { ttf \"none\" \"A\" 1, 0 }"), Fails_With("Can't open font file."));

    TinyFont crowded;
    // The tags have four characters, zz10 to zz43, and come on top of the 7 tables that make up
    // the reported 41.
    for (int i = 0; i < 34; ++i) crowded.overrides["zz" + std::to_string(10 + i)] = "x";
    EXPECT_THAT(parse(crowded.bytes()), Warns("More than 40 (41) TTF Tables"));
}

TEST(Font, NoSingleDamagedByteDoesWorseThanEndTheRun) {
    const std::string sound = font_with_a(Composite_Glyph(Words({0x22, 0, 0, 0x02, 2, 0}))).bytes();
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::string damaged = sound;
        // Inverts all eight bits, so the byte is sure to change. A composite "A" is used so that
        // its part records are damaged in their turn as well.
        damaged[i] = static_cast<char>(~damaged[i]);
        const RunResult run = parse(damaged, "AB");
        EXPECT_THAT(run, testing::AnyOf(Succeeds(), Fails_With("TrueType font"))) << "byte " << i;
    }
}

TEST(Font, AnEndlessDeviceIsNoFont) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "there is no such device";
    EXPECT_THAT(Parse(R"(text { ttf "/dev/zero" "A" 1, 0 })"), Fails_With("TrueType font"));
}

TEST(Font, ARealLetterHasItsHole) {
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVu Sans is not installed";
    const TracedShape letter{"text { ttf \"" + path + "\" \"O\" 1, 0 }"};
    // The points lie in the left stroke, in the hole, in the right stroke and in the corner beyond
    // the curve.
    EXPECT_THAT(letter.holds_each({{0.05, 0.36, 0.5}, {0.34, 0.36, 0.5}, {0.63, 0.36, 0.5}, {0.05, 0.7, 0.5}}),
                testing::ElementsAre(true, false, true, false));
}

}  // namespace
}  // namespace corvel::test
