/*
 * Runs short scene texts that declare, copy, redeclare and undefine values, and compares the
 * printed output, error or warning with the expected text. Scenes print through Show, which writes
 * a value followed by a space, so "4 3 " stands for two calls. The later tests cover arrays and
 * the depth limit, which has to stop runaway nesting in the source text as well as in values built
 * up by a loop.
 */
#include "language/scene_cases.h"

namespace corvel::test {
namespace {

// B copies A and becomes the first array element, which fixes the element type. The second element
// has another type, so the error that names the kind shows that the declaration, the copy and the
// array all kept it.
TEST(Declarations, EveryKindCanBeDeclaredCopiedAndKeptInAnArray) {
    const std::pair<std::string, std::string> kinds[] = {
        {"1", "float"},
        {"u", "uv vector"},
        {"x", "vector"},
        {"<1, 2, 3, 4>", "4d-vector"},
        {"rgb 1", "colour"},
        {"\"s\"", "string"},
        {"box { 0, 1 }", "object"},
        {"camera {}", "camera"},
        {"transform { scale 2 }", "transform"},
        {"texture {} texture {}", "texture"},
        {"pigment { rgb 1 }", "pigment"},
        {"density { rgb 1 }", "density"},
        {"normal { bumps }", "normal"},
        {"finish {}", "finish"},
        {"material {}", "material"},
        {"interior {}", "interior"},
        {"media {}", "media"},
        {"fog { distance 1 }", "fog"},
        {"rainbow { angle 40 width 5 distance 1 direction z color_map { [0 rgb 1] } }", "rainbow"},
        {"sky_sphere { pigment { rgb 1 } }", "sky_sphere"},
        {"color_map { [0 rgb 1] }", "colour map"},
        {"pigment_map { [0 rgb 1] }", "pigment_map"},
        {"normal_map { [0 bumps] }", "normal_map"},
        {"slope_map { [0 <0, 1>] }", "slope_map"},
        {"texture_map { [0 pigment { rgb 1 }] }", "texture_map"},
        {"density_map { [0 rgb 1] }", "density_map"},
        {"function { x }", "function"},
        {"function { transform { scale 2 } }", "vector function"},
        {"spline { 0, 1 }", "spline"},
        {"array[1]", "array"},
    };
    for (const auto& [text, kind] : kinds) {
        // A string clashes with the other kinds but not with itself, so the string row uses a
        // number instead.
        const std::string other = kind == "string" ? "1" : "\"s\"";
        Expect_Errors({{"#declare A = " + text + "; #declare B = A; #declare L = array[2] { B, " + other + " }",
                        "Attempted to redefine " + kind + " identifier as"}});
    }
}

TEST(Declarations, AValueIsStoredBeforeTheNextDirectiveRuns) {
    // Without a semicolon the parser meets the next directive while still looking for an operator.
    // A #declare there must end the expression and see the stored value, so B is 1 + 1 = 2. An #if
    // must not end it: its text joins in, and A becomes 1 + 1. The 50000 declarations follow one
    // another and so must not count as nested.
    Expect_Output({
        {"#declare T = texture {} #declare U = texture { T } Show(defined(U))", "1 "},
        {"#version 3.1; #declare A = 1 #declare B = A + 1 #declare C = color red B Show((C.red))", "2 "},
        {"#version 3.0 #declare I = 0 #while (I < 2) #debug \"i\" #declare I = I + 1 #end", "ii"},
        {"#macro M() #local L = array[1] {3} L[0] #end Show(M())", "3 "},
        {"#version 3.0 " + Repeated("#declare A = 1 ", 50000), ""},
        {"#declare A = 1 #if (1) + 1 #end; Show(A)", "2 "},
    });
}

TEST(Declarations, ErrorsAndWarnings) {
    Expect_Errors({
        {"#declare A = x", "All #declares of float, vector, and color require semi-colon"},
        {"#declare A = B;", "Cannot assign uninitialized identifier."},
        {"#declare A = }", "Expected 'RValue to declare'"},
        {"#declare A 1;", "Expected '='"},
        {"#declare pi = 3;", "Expected 'undeclared identifier', float function 'pi' found instead"},
        {"#declare F = function { x } #declare F = 1;", "Redeclaring functions is not allowed"},
        {"#declare F = function { x } #declare A = 1 + F;", "Identifier expected, incomplete function call"},
        {"#declare F = function { x } #declare A = F * 2;", "Identifier expected, incomplete function call"},
        {"#undef sin", "Expected 'undeclared identifier'"},
    });
    // The unterminated declaration that is an error by default is just a warning under version
    // 3.1. A missing '#' gives two warnings, hence two rows with the same scene.
    Expect_Warnings({
        {"#version 3.1; #declare A = x", "All #version and #declares of float, vector, and color require"},
        {"declare A = 1;", "Should have '#' before 'declare'."},
        {"declare A = 1;", "'declare' should be changed to '#declare'."},
        {"include \"a\"", "Should have '#' before 'include'.", {{"a.inc", ""}}},
    });
}

TEST(Arrays, ElementsAndCopies) {
    // Commas between initializers are optional, as the second row of the grid shows.
    const std::string grid = "#declare A = array[2][3] {{1, 2, 3}, {4 5 6}} ";
    // Subscripts are cut to whole numbers, but with a small tolerance: 0.9 gives 0, while
    // 1.999999995 counts as 2, so the element is A[0][2] = 3. Copies are deep, so changing B or
    // the array nested in C leaves A and N as they were. A #local on an element inside a macro
    // writes to the outer array instead of making a new one.
    Expect_Output({
        {grid + "Show(A[1][0]) Show(A [0.9] [1.999999995])", "4 3 "},
        {grid + "Show(dimensions(A)) Show(dimension_size(A, 2)) Show(dimension_size(A, 3))", "2 3 0 "},
        {grid + "#declare B = A; #declare B[0][0] = 9; Show(A[0][0]) Show(B[0][0])", "1 9 "},
        {grid + "#undef A[0][1] Show(defined(A[0][1])) Show(defined(A[0][0])) Show(defined(A))", "0 1 1 "},
        {grid + "#macro M() #local A[0][0] = 8; #end M() Show(A[0][0])", "8 "},
        {grid + "#declare N = array[1] {A} #declare C = N; #declare C[0][0][0] = 7; Show(N[0][0][0]) Show(C[0][0][0])",
         "1 7 "},
        {"#declare A = array[3] { #declare I = 0; #while (I < 3) I * 2, #declare I = I + 1; #end } Show(A[2])", "4 "},
        {"#declare A = array[100000000] #declare A[99999999] = 1; Show(A[99999999])", "1 "},
    });
}

TEST(Arrays, Errors) {
    // Two elements with just the first one set, so index 1 is in range but uninitialized and index
    // 2 is out of range.
    const std::string floats = "#declare A = array[2] #declare A[0] = 1; ";
    // In array[65536][32768] each dimension fits an int, but the product 2147483648 is one more
    // than a signed 32-bit int can hold. A subscript of -0.5 is refused before it could be cut to
    // 0, and mod(1, 0) is not a number, so it must fail the range check too. A macro parameter
    // bound to A[0] refers to the element itself, so undefining the element leaves the parameter
    // without a value.
    Expect_Errors({
        {"#declare A = array", "An array declaration must have at least one dimension"},
        {"#declare A = array[0]", "Invalid dimension size for an array"},
        {"#declare A = array[65536][32768]", "Invalid dimension size for an array"},
        {"#declare A = array[1][1][1][1][1][1]", "Too many array dimensions"},
        {"#declare A = array[2] {1}", "Insufficent number of initializers"},
        {"#declare A = array[1] {1, 2}", "No matching } in"},
        {floats + "Show(A[-0.5])", "Negative subscript"},
        {floats + "Show(A[2])", "Array subscript out of range"},
        {floats + "Show(A[mod(1, 0)])", "Array subscript out of range"},
        {floats + "Show(A[1])", "Attempt to access uninitialized array element."},
        {floats + "#declare A[A[1]] = 1;", "Attempt to access uninitialized array element."},
        {floats + "#macro M(P) #undef A[0] Show(P) #end M(A[0])", "Attempt to access uninitialized array element."},
        {floats + "#undef A[1]", "Invalid array element!"},
        {floats + "#undef A[0] #undef A[0]", "Invalid array element!"},
        {floats + "#undef A[A[1]]", "Attempt to access uninitialized array element."},
        {floats + "#macro M(P) #declare P = x; #end M(A[0])",
         "Attempted to redefine float identifier as vector identifier."},
    });
}

// Each of the 6000 turns puts the previous A inside a new one, so the value grows 6000 levels deep
// while the source text stays flat.
std::string wrapped_in_a_loop(const std::string& first, const std::string& wrapper) {
    return "#declare A = " + first + " #declare I = 0; #while (I < 6000) #declare A = " + wrapper +
           " #declare I = I + 1; #end";
}

TEST(Nesting, EndsInAnErrorBeforeTheStackRunsOut) {
    const std::string too_deep = "Scene is nested too deeply.";
    constexpr int many = 200000;
    // Most rows nest the text itself, through brackets, operators, calls or directives read while
    // another is unfinished. The last two nest values, which is a separate danger, because copying
    // or freeing them can recurse as well.
    Expect_Errors({
        {"#declare A = " + Repeated("(", many), too_deep},
        {"#declare A = " + Repeated("-", many), too_deep},
        {"#declare A = " + Repeated("<", many), too_deep},
        {"#declare A = (" + Repeated("1 ? 1 : ", many), too_deep},
        {"#debug " + Repeated("concat(", many), too_deep},
        {"#declare A = array[1] Show(" + Repeated("A[", many), too_deep},
        {Repeated("Show(", many), too_deep},
        {Repeated("#declare A = ", many), too_deep},
        {Repeated("#debug ", many), too_deep},
        {Repeated("union { ", many), too_deep},
        {wrapped_in_a_loop("array[1]", "array[1] { A }"), too_deep},
        {wrapped_in_a_loop("pigment { rgb 1 }", "pigment { bozo pigment_map { [0 A] } }"), too_deep},
    });
}

TEST(Nesting, LeavesRoomForHonestScenes) {
    // Depth alone is not an error: 2000 parentheses still parse. Moving an object or combining
    // transforms 6000 times must not count as nesting either, unlike the arrays and pigment maps
    // above.
    Expect_Output({
        {"Show(" + Repeated("(", 2000) + "1" + Repeated(")", 2000) + ")", "1 "},
        {wrapped_in_a_loop("sphere { 0, 1 }", "object { A translate min_extent(A) * 0 }"), ""},
        {wrapped_in_a_loop("transform {}", "transform { rotate x A }"), ""},
    });
    // The 2000 objects and the sphere open 2001 braces, which the scene closes again, so the
    // result is a warning and not a fatal error.
    Expect_Warnings({{Repeated("object { ", 2000) + "sphere { 0, 1 " + Repeated("}", 2001), "Too many nested '{'"}});
}

}  // namespace
}  // namespace corvel::test
