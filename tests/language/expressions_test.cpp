/*
 * Evaluates single expressions and compares the result as text. The helper value_of stores the
 * expression in Result and writes it to a file, or gives back the fatal message, so one path
 * serves both value and error tables. Where one vector gathers several results, its terms belong
 * to the expressions in the same order. The string and character set tests print directly, since
 * their results are not numeric.
 */
#include "language/scene_cases.h"

namespace corvel::test {
namespace {

// The expression's terms as #write prints them.
std::string value_of(const std::string& expression, const std::string& preamble) {
    const RunResult run =
        Parse(preamble + " #declare Result = " + expression + "; #fopen Out \"out.txt\" write #write (Out, (Result))");
    // Callers can tell a failure by its text alone: the fatal message never equals an expected
    // value.
    return run.status == 0 ? run.files.at("out.txt") : run.fatal;
}

void expect_values(SceneCases rows, const std::string& preamble = "") {
    for (const SceneCase& row : rows) {
        const std::string value = value_of(row.scene, preamble);
        // Cuts the trailing spaces that #write leaves. A value of spaces alone becomes empty,
        // because npos + 1 wraps to 0.
        EXPECT_EQ(value.substr(0, value.find_last_not_of(' ') + 1), row.expected) << row.scene;
    }
}

void expect_expression_errors(SceneCases rows) {
    for (const SceneCase& row : rows) EXPECT_THAT(value_of(row.scene, ""), testing::HasSubstr(row.expected));
}

TEST(Expressions, OperatorsAndWidening) {
    // The operators | and & share one precedence and go from left to right, so (1 | 0) & 0 is 0.
    // Between vectors the shorter one is filled up with zeros, while a float is copied to all
    // terms: vcross first turns the 2 from .y into <2,2,2>. Dividing a term by zero gives 1e+17
    // instead of stopping.
    expect_values({
        {"1 + 2 * 3 - -4 / +2", "9"},
        {"(1 | 0 & 0)", "0"},
        {"(1 = 1 + 1e-11) + (1 < 1 + 1e-11) + (1 >= 1 + 1e-11) + (1 != 1 + 1e-11) + (2 <= 1)", "3"},
        {"!<0, 1e-11, 2>", "<1,1,0>"},
        {"(0 ? 1 : 2 > 1 ? y : z)", "<0,1,0>"},
        {"1 + <1, 2, 3>", "<2,3,4>"},
        {"<1, 2> + <1, 1, 1>", "<2,3,1>"},
        {"<1, 1, 1, 1, 1> + x", "<2,1,1,1,1>"},
        {"(<1, 2> < <2, 2>)", "<1,0>"},
        {"u + v + t", "<1,1,0,1>"},
        {"<1, 2> / <0, 4>", "<1e+17,0.5>"},
        {"<1 2 3 4 5 6>", "<1,2,3,4,6>"},
        {"<1, -2, /* plain until here */ 3 - 1>", "<1,-2,2>"},
        {"<1, 2, 3>.z * <5, 6>.u", "15"},
        {"<1, 1, 0>.gray", "0.886"},
        {"vcross(<1, 2, 3>.y, x)", "<0,2,-2>"},
    });
    expect_expression_errors({
        {"<1, 2, 3, 4, 5,>", "Expected '>'"},
        {"<x, 1>", "Float expected but vector or color expression found."},
        {"vlength(t)", "Vector expected but color expression found."},
        {"x.t", "Bad operands for period operator."},
        {"x.vcross", "Expected 'x, y, or z'"},
        {"(x ? 1 : 2)", "Conditional must evaluate to a float."},
        {"sum(1)", "Expected 'numeric expression'"},
    });
}

// `t` is an operand, but no value begins with it: a vector literal ends before it, and a declaration refuses it.
TEST(Expressions, TIsAnOperandThatStartsNoValue) {
    // A sign or a parenthesis is enough to make t readable as a value. It is the fourth unit
    // vector, so t.t is 1 and <1, 2, 3, 4>.t + (t).t is 4 + 1.
    expect_values({
        {"<1, 2, 3, 4> + t", "<1,2,3,5>"},
        {"<1, 2, 3, 4>.t + (t).t", "5"},
        {"<1, 2, +t.t>", "<1,2,1>"},
        {"+t", "<0,0,0,1>"},
    });
    expect_expression_errors({
        {"<1, 2 t>", "Expected '>', t found instead"},
        {"t", "Expected 'RValue to declare', t found instead"},
    });
    // The value after hollow is optional, and t does not count as one, so it is left over where
    // the sphere should close.
    Expect_Errors({{"sphere { 0, 1 hollow t }", "No matching } in 'sphere', t found instead"}});
}

TEST(Expressions, OldVersionsReadOneOperand) {
    // Later versions would read <1 -2> as the single term 1 - 2 = -1; here it must give two terms.
    Expect_Output({{"#version 1.0 #debug vstr(2, <1 -2>, \",\", 0, 0)", "1,-2"}});
}

TEST(Expressions, Colours) {
    // Terms are stored as red, green, blue, filter, transmit. A plain float fills all five before
    // keywords overwrite single terms, whereas rgb 2 fills three and leaves the last two at zero.
    // With rgbt the fourth number moves to the fifth place, and alpha sets the filter term.
    expect_values(
        {
            {"color 0.5 filter 1", "<0.5,0.5,0.5,1,0.5>"},
            {"rgb 2 red 1", "<1,2,2,0,0>"},
            {"rgbf 1", "<1,1,1,1,0>"},
            {"rgbt <1, 2, 3, 4>", "<1,2,3,0,4>"},
            {"colour blue 1 gray transmit 2", "<0,0,1,0,2>"},
            {"C * 2", "<2,4,6,8,10>"},
            {"color C alpha 0", "<1,2,3,0,5>"},
        },
        "#declare C = rgbft <1, 2, 3, 4, 5>;");
}

TEST(Expressions, Warnings) {
    Expect_Warnings({
        {"Show(1 / 0)", "Divide by zero."},
        {"Show(acos(2))", "Domain error in acos."},
        {"#declare V = vnormalize(0);", "Normalizing zero-length vector."},
        {"#declare C = rgb <1, 2, 3, 4>;", "Suspicious expression after rgb."},
        {"#declare C = alpha 1;", "Keyword ALPHA discontinued."},
        {"sphere { 0, 1 scale <1, 0, 1> }", "Scale Y by 0.0. Changed to 1.0."},
    });
}

TEST(BuiltIns, Floats) {
    // int cuts towards zero where floor goes down, and it is not held to 32 bits, but div is:
    // 4294967298 is 2^32 + 2 and comes out as 2. With three arguments select returns the second
    // for a negative first one; with four, zero has a choice of its own. The first draw from seed
    // 1 is (1812433253 + 12345) / 4294967295. seed returns the number of the new stream, not the
    // seed, hence 1 and 2 for the next calls.
    expect_values({
        {"<abs(-2), ceil(-2.5), floor(-2.5), int(-2.5), int(1e12 + 0.5)>", "<2,-2,-3,-2,1e+12>"},
        {"<sin(pi / 6), cos(pi / 3), tan(pi / 4), degrees(atan2(1, -1)), radians(180)>", "<0.5,0.5,1,135,3.14159>"},
        {"<asin(1), acos(-1), atan(1)> / pi", "<0.5,1,0.25>"},
        {"<sinh(ln(2)), cosh(ln(2)), tanh(ln(2))>", "<0.75,1.25,0.6>"},
        {"<exp(asinh(0.75)), exp(acosh(1.25)), exp(atanh(0.6)), atanh(1), acosh(0)>", "<2,2,2,0,0>"},
        {"<log(1000), sqrt(16), pow(2 3), mod(-7, 4), div(-7, 2)>", "<3,4,8,-3,-3>"},
        {"<div(1, 0), div(4294967298, 1), mod(1, 0)>", "<0,2,nan>"},
        {"<min(3, 1, 2), max(3, 1, 4), max(5)>", "<1,4,5>"},
        {"<select(-1, 1, 2), select(1, 1, 2), select(0, 1, 2, 3), select(1, 1, 2, 3)>", "<1,2,2,3>"},
        {"on + true + yes + off + false + no", "3"},
        {"<rand(seed(1)) * 4294967295 - 1812433253, seed(1), seed(1e300)>", "<12345,1,2>"},
        {"<file_exists(\"scene.kyt\"), file_exists(\"nothing\")>", "<1,0>"},
    });
    // One seed call makes stream 0, so 1 is already past the end, and -0.5 must not be rounded up
    // to 0.
    expect_expression_errors({
        {"sqrt(-1)", "sqrt of negative number -1.000000"},
        {"ln(0)", "ln of negative number"},
        {"pow(0, 0)", "Domain error."},
        {"atan2(0, 0)", "Domain error in atan2!"},
        {"rand(-0.5)", "Illegal random number generator."},
        {"rand(seed(0) + 1)", "Illegal random number generator."},
    });
}

TEST(BuiltIns, Vectors) {
    // Turning by 120 degrees about the diagonal moves the coordinates round by one place, and a
    // zero axis leaves the vector alone. Octave counts of 99 and 10 must give the same turbulence.
    expect_values({
        {"<vdot(<1, 2, 3>, 2), vlength(<3, 4>)>", "<12,5>"},
        {"vnormalize(<0, 3, 4>)", "<0,0.6,0.8>"},
        {"vrotate(<1, 2, 3>, 90 * z)", "<-2,1,3>"},
        {"vaxis_rotate(<1, 2, 3>, <2, 2, 2>, 120)", "<3,1,2>"},
        {"vaxis_rotate(<1, 2, 3>, 0, 120)", "<1,2,3>"},
        {"vturbulence(2, 0.5, 99, 0.3) - vturbulence(2, 0.5, 10, 0.3)", "<0,0,0>"},
    });
}

TEST(BuiltIns, AskAboutObjects) {
    // O reaches from -1 to 3 along x, so a ray from 10 * x comes in at 3. trace also writes the
    // surface normal into N; multiplying the hit by 0 and adding N shows it, as operands are read
    // from left to right. Inverting the object turns the normal round. On a miss, or with a zero
    // direction, both come back as zero, which the starting nines make visible.
    expect_values(
        {
            {"<inside(O, x), inside(O, 4)>", "<1,0>"},
            {"max_extent(O) - min_extent(O) + min_extent()", "<4,4,4>"},
            {"trace(O, 10 * x, -5 * x)", "<3,0,0>"},
            {"trace(O, 10 * x, -x, N) * 0 + N", "<1,0,0>"},
            {"trace(Hollow, 10 * x, -x, N) * 0 + N + 0", "<-1,0,0>"},
            {"trace(O, 10 * x, x, N) + N", "<0,0,0>"},
            {"trace(O, x, 0, N) + N", "<0,0,0>"},
        },
        "#declare O = sphere { x, 2 } #declare Hollow = object { O inverse } #declare N = <9, 9, 9>;");
    // A triangle encloses no space, so asking what is inside it is an error.
    Expect_Errors({
        {"Show(inside(1, 0))", "Object identifier expected."},
        {"#declare O = triangle { x, y, z } Show(inside(O, 0))", "Solid object identifier expected."},
    });
}

TEST(BuiltIns, CallFunctionsAndSplines) {
    // F(2, 3) is 23, so the outer call gives 10 + 23. At 0.5 the default spline is linear and
    // gives 0.5, while the quadratic one through 0, 1 and 4 gives 0.25, added to the first term
    // alone.
    expect_values(
        {
            {"F(1, F(2, 3))", "33"},
            {"Move(1, 2, 3)", "<2,2,3>"},
            {"S(0.5) + S(0.5, quadratic_spline).u * u", "<0.75,0.5>"},
        },
        "#declare F = function(A, B) { 10 * A + B } #declare Move = function { transform { translate x } }"
        "#declare S = spline { 0, 0, 1, 1, 2, 4 }");
}

TEST(BuiltIns, ReadTheAnimationAndThePictureSize) {
    // The scene is parsed once per frame. Frames 4 and 5 are the two ends of the clock range, so
    // the step is 20 and the clock reads 10, then 30.
    const RunResult run = Render(
        "#debug concat(vstr(5, <clock_on, clock, clock_delta, initial_clock, final_clock>, \" \", 0, 0), \" / \", "
        "vstr(5, <frame_number, initial_frame, final_frame, image_width, image_height>, \" \", 0, 0), \"\\n\")",
        "+W3 +H2 +KFI4 +KFF5 +KI10 +KF30");
    EXPECT_EQ(run.debug, "1 10 20 10 30 / 4 4 5 3 2\n1 30 20 10 30 / 5 4 5 3 2\n");
}

TEST(Strings, Functions) {
    Expect_Output({
        {"#debug concat(str(3.14159, 0, 2), str(5, 3, 0) str(5, -3, 0), \" \", str(1, 0, -1))", "3.14  5005 1.000000"},
        {"#debug vstr(9, 1, \"|\", 0, 0)", "1|0|0|0|0"},
        {"#debug strupr(substr(\"abcde\", 2, 4)) #debug strlwr(\"A[\") #debug chr(65)", "BCDEa[A"},
        {R"(#debug "\u0041\t\'" Show(strlen("a\u0000b")) Show(strlen(chr(0))) Show(asc("")))", "A\t'1 0 0 "},
        {"Show(strlen(str(1, 5000, 2000)))", "5000 "},
        {R"(Show(strcmp("ab", "ad")) Show(strcmp("a", "a")) Show(strcmp("", "A")))", "-2 0 -65 "},
        {R"(Show(val(" -12e1x")) Show(val("0x10")) Show(val("inf")))", "-120 0 0 "},
    });
    // Characters 3 to 6 do not exist in a string of five. The sum of two 2e9 arguments would
    // overflow a 32-bit int, so the check has to catch them before adding. Characters have 16
    // bits, which makes 65536 the first bad code.
    Expect_Errors({
        {"#debug substr(\"abcde\", 3, 4)", "Illegal parameters in substr."},
        {"#debug substr(\"abcde\", 2e9, 2e9)", "Illegal parameters in substr."},
        {"#debug chr(65536)", "Value 65536 cannot be used in chr(...)."},
        {"#debug str(1, -1e99, 0)", "String too long."},
        {R"(#debug "\q")", "Illegal escape sequence in string."},
        {R"(#debug "\u12")", "Unexpected end of escape sequence in text string."},
        {"#debug 1", "Expected 'string expression'"},
    });
}

TEST(Strings, CharacterSets) {
    const std::string utf8 = "global_settings { charset utf8 } ";
    // Without a #version the byte e9 is replaced by a space, 32; from 3.1 on it counts as 233. In
    // UTF-8 the bytes c3 a9 give 3 * 64 + 41 = 233. A code point beyond 16 bits becomes the
    // replacement character 65533, and a sequence cut short still counts as one character. The
    // message stream shows non-ASCII characters as spaces.
    Expect_Output({
        {"Show(asc(\"\xe9\")) #version 3.1; Show(asc(\"\xe9\"))", "32 233 "},
        {utf8 + "Show(asc(\"\xc3\xa9\")) Show(asc(\"\xf0\x9f\x98\x80\")) Show(strlen(\"a\xe2\"))", "233 65533 2 "},
        {utf8 + "#debug \"a\xc3\xa9z\"", "a z"},
    });
    Expect_Warnings({
        {"#debug \"\xe9\"", "Non-ASCII character has been replaced by space character."},
        {"#debug strupr(chr(233))", "Non-ASCII charcater in string, strupr may not work as expected."},
    });
    Expect_Errors({{"global_settings { charset sys } #debug \"a\"", "Cannot convert system specific text format"}});
}

}  // namespace
}  // namespace corvel::test
