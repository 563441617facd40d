/*
 * Checks the helpers that take apart and build paths, clean texts, read INI section names and word
 * the progress of a render. They are called on literals and keep nothing between calls, so the
 * tests can run in any order.
 */
#include "logic/texts.h"

#include <gmock/gmock.h>

#include "logic/paths.h"
#include "logic/progress_texts.h"

namespace corvel::gui {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(Paths, OnlyADotInTheLastNameStartsAnExtension) {
    EXPECT_THAT(SplitPath(R"(C:\v3.5\scene)"), FieldsAre(R"(C:\v3.5\)", "scene", ""));
    // The last dot wins, and the extension keeps its dot and case.
    EXPECT_THAT(SplitPath("a.b/c.d.KYT"), FieldsAre("a.b/", "c.d", ".KYT"));
    EXPECT_EQ(FileTypeOfName("x.INC"), FileType::Scene);
    EXPECT_EQ(FileTypeOfName(R"(x.ini\y)"), FileType::Other);
}

TEST(Paths, TheRootOfADriveKeepsItsBackslash) {
    // Without its backslash, C: would mean the current folder of that drive.
    EXPECT_EQ(FolderOf(R"(C:\a.kyt)"), R"(C:\)");
    EXPECT_EQ(FolderOf(R"(C:\b\a.kyt)"), R"(C:\b)");
    EXPECT_EQ(JoinPath(R"(C:\)", "a"), R"(C:\a)");
}

TEST(Paths, CompletionKnowsDrivesAndServers) {
    // A path from the root takes over the whole share, not just the host.
    EXPECT_EQ(CompletePath(R"(\a)", R"(\\host\share\b)"), R"(\\host\share\a)");
    EXPECT_EQ(CompletePath(R"(\\host\a)", R"(C:\b)"), R"(\\host\a)");
    EXPECT_EQ(CompletePath("e:/a", R"(C:\b)"), "e:/a");
}

TEST(Paths, AShortenedPathFillsItsRoomExactly) {
    // The result is exactly 15 characters: 3 for the drive, 4 for the dots and backslash, 8 for
    // the name.
    EXPECT_EQ(ShortenPath(R"(C:\scenes\objects\ring.kyt)", 15), R"(C:\...\ring.kyt)");
    EXPECT_EQ(ShortenPath(R"(C:\abc\ring.kyt)", 15), R"(C:\abc\ring.kyt)");
    // With no room even for the short form, the path comes back whole.
    EXPECT_EQ(ShortenPath(R"(C:\abc\ring.kyt)", 2), R"(C:\abc\ring.kyt)");
}

TEST(CleanText, DropsControlCharactersAndRefusesLongTexts) {
    EXPECT_EQ(CleanText("a\tb\r\nc\x7f"), "abc\x7f");
    EXPECT_EQ(CleanText(std::string(511, 'x')), std::string(511, 'x'));
    EXPECT_EQ(CleanText(std::string(512, 'x')), "Internal error : string too long in clean_str");
}

TEST(IniText, YieldsSectionsAndInsertMenuEntries) {
    const char* text = "Width=1\r\n  [640x480, AA] ; good\r\n[open\n[0]\n[12]\n[x3]\n[99999999999]\n[3]";
    EXPECT_EQ(SectionHeaders(text).front(), "[640x480, AA]");
    // Only "[open", which lacks its bracket, is left out.
    EXPECT_EQ(SectionHeaders(text).size(), 6U);
    // An entry must be a whole positive number that fits its type, and file order is kept, so 12
    // precedes 3.
    EXPECT_THAT(InsertMenuEntries(text), ElementsAre(12, 3));
}

TEST(ParseErrorExplanation, StartsAfterTheMarker) {
    EXPECT_EQ(ParseErrorExplanation("sphere { x <----ERROR\n\n Parse Error: no"), "Parse Error: no");
}

TEST(Progress, SpeedTakesALongerUnitWhenItIsLow) {
    EXPECT_EQ(SpeedText(50, 10), "5 PPS");
    // 4.9 a second is too low for PPS, so 49 * 60 / 10 = 294 a minute is shown.
    EXPECT_EQ(SpeedText(49, 10), "294 PPM");
    EXPECT_EQ(SpeedText(4, 60), "240 PPH");
    EXPECT_EQ(FormatElapsedTime(90061), "1d 01h 01m 01s");
}

TEST(Progress, StatusShowsTheSpeedOfASlowRowAndDropsNoise) {
    // 640 pixels in 12 seconds are 53 a second, rounded down; at 9 seconds no speed is added.
    EXPECT_EQ(StatusText("\rRendering line 4\n", 640, 12), "Rendering line 4 [last line 53 PPS]");
    EXPECT_EQ(StatusText("Rendering line 4", 640, 9), "Rendering line 4");
    EXPECT_EQ(StatusText(std::string(300, 'x'), 640, 0), std::string(255, 'x'));
    EXPECT_EQ(StatusText(std::string(512, 'x'), 640, 0), "Internal error : string too long in clean_str");
    for (const char* noise : {"...", " of 100", "Reclaiming memory\n"})
        EXPECT_FALSE(StatusText(noise, 640, 0)) << noise;
    EXPECT_TRUE(IsStatusFragment("  0:01:02 "));
    EXPECT_FALSE(IsStatusFragment("00:01:02"));
}

TEST(Progress, TheDutyCycleCountsDownItsRest) {
    const auto rests = [](int duty_cycle) {
        std::string digits;
        for (unsigned second = 20; second < 30; ++second) digits += std::to_string(SecondsToRest(second, duty_cycle));
        return digits;
    };
    // The digits are the rests for seconds 20 to 29. With 6, the first seven seconds of each ten
    // are work; second 27 then rests 3, up to the next ten.
    EXPECT_EQ(rests(0), "0987654321");
    EXPECT_EQ(rests(6), "0000000321");
    EXPECT_EQ(rests(9), "0000000000");
}

}  // namespace
}  // namespace corvel::gui
