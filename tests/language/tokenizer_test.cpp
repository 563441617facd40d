/*
 * Checks how scene text is cut into tokens and how errors point back to it. Comments, numbers,
 * strings and byte order marks are tested through what a scene prints, while number conversion and
 * the keyword list are called directly. The `ParseErrors` tests look at the file, line and quoted
 * source in a message, also after jumps made by loops, macros and includes.
 */
#include <algorithm>
#include <cstdlib>
#include <random>

#include "language/lexer.h"
#include "language/reserved_words.h"
#include "language/scene_cases.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;

TEST(Tokenizer, ReadsCommentsNumbersAndStrings) {
    Expect_Output({
        {"/* a /* b */ c **/ Show(1) // Show(2)\rShow(3) //*", "1 3 "},
        {"Show(.5e1) Show(1.e2) Show(1e) Show(2e+) Show(12E-1*10)", "5 100 1 2 12 "},
        {"#debug str(1e999, 0, 0) #debug str(1e-999, 2, 0)", "inf 0"},
        {std::string("Show(\0\x1a 4)", 10), "4 "},
        {R"(#debug "say \"hi\" \\")", R"(say "hi" \)"},
        {"Show(strlen(\"" + Repeated("\\\"", 255) + "\"))", "255 "},
        {Repeated("/*", 200000) + Repeated("*/", 200000) + "Show(1)", "1 "},
    });
}

// 256 characters are one more than allowed, and the limit holds for strings, names and numbers
// alike.
TEST(Tokenizer, RejectsMalformedText) {
    Expect_Errors({
        {"/* /* */", "No */ closing comment found."},
        {"#debug \"open", "No end quote for string."},
        {"#debug \"a\\\n\"", "Unterminated string literal."},
        {"#debug \"" + Repeated("a", 256) + "\"", "String too long."},
        {Repeated("a", 256), "String too long."},
        {"#declare V = <" + Repeated("1", 256) + ", 1>;", "String too long."},
        {"\xe9", "Illegal character in input file, value is e9."},
    });
}

TEST(Tokenizer, NumbersRoundAsTheCLibraryDoes) {
    std::mt19937_64 random(1);
    // The random shift varies the count of digits, and the dot may land in front of the first
    // digit but never after the last. The fixed seed makes a failure repeatable.
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::to_string(random() >> (random() % 60));
        text.insert(random() % text.size(), ".");
        ASSERT_EQ(Leading_Number(text), std::strtod(text.c_str(), nullptr)) << text;
    }
}

// The three bytes in the string encode U+20AC, which is 8364 as one character.
TEST(Tokenizer, ByteOrderMarkSelectsUtf8) {
    EXPECT_EQ(Parse("\xef\xbb\xbf#debug str(asc(\"\xe2\x82\xac\"), 0, 0)").debug, "8364");
}

TEST(Tokenizer, PrintsADotForEveryThousandAndOneTokensEvenSkippedOnes) {
    const auto dots = [](int tokens) {
        return std::ranges::count(Parse("#if (0) " + Repeated("a ", tokens) + "#end").status_line, '.');
    };
    // Subtracting the run without tokens removes the dots that belong to the rest of the status
    // line: 5005 / 1001 = 5.
    EXPECT_EQ(dots(5005) - dots(0), 5);
}

TEST(ParseErrors, NameTheFileAndLineAndQuoteTheSource) {
    const RunResult run = Parse("\n#include \"parts\"", {{"parts.inc", "/* one\r\n*/ // two\r\nsphere {\n0, %s 1 }"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.fatal, HasSubstr("File: parts.inc  Line: 4\nsphere {\n0, % <----ERROR\n"
                                     "Parse Error: Expected 'numeric expression', % found instead"));
    EXPECT_EQ(run.error_file, "parts.inc");
    EXPECT_EQ(run.error_line, 4);
}

TEST(ParseErrors, LinesSurviveLoopsAndMacroCalls) {
    const RunResult run =
        Parse("#include \"m.inc\"\n#declare I = 0; #while (I < 3)\nM()\n#declare I = I + 1;\n#end\n#warning \"here\"",
              {{"m.inc", "#macro M()\n#if (0)\n\n#end\n#warning \"there\"\n#end"}});
    EXPECT_THAT(run.warning, HasSubstr("File: m.inc  Line: 5\nWarning: there"));
    EXPECT_THAT(run.warning, HasSubstr("File: scene.kyt  Line: 6\nWarning: here"));
}

// The source is a single line of 40001 characters.
TEST(ParseErrors, QuoteOnlyTheEndOfALongLine) {
    EXPECT_LT(Parse(Repeated("/**/", 10000) + "}").fatal.size(), 600U);
}

TEST(ParseErrors, DescribeWhatWasFound) {
    Expect_Errors({
        {"#declare A = 1; A", "Expected 'object or directive', float function 'float identifier' found instead"},
        {"vcross", "vector function 'vcross' found instead"},
        {"rgb", "color keyword 'rgb' found instead"},
        {"Typo", "undeclared identifier 'Typo' found instead"},
        {"sphere colour_map", "Missing { after 'sphere', color_map found instead"},
        {"union { sphere { 0, 1 }", "No matching } in 'union', End of File found instead"},
    });
}

TEST(KeywordList, HoldsEveryWordAndNothingElse) {
    const std::string list = Build_Keyword_List("#");
    EXPECT_THAT(list, testing::StartsWith("#aa_threshold\naa_level\n"));
    EXPECT_THAT(list, testing::EndsWith("\nnoise_generator"));
    EXPECT_THAT(list, HasSubstr("\ncolor\ncolour\n"));
    EXPECT_EQ(list.find(' '), std::string::npos);
}

}  // namespace
}  // namespace corvel::test
