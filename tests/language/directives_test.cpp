/*
 * Runs scenes through the directive layer, which chooses branches, repeats loops, opens include
 * files and expands macros while the parser is reading other things. Rows pair a scene with its
 * expected output or message, and a third entry supplies the files that the scene may include. The
 * macro tests check how arguments are bound, how long names live and what happens when a name
 * disappears while it is in use.
 */
#include "language/scene_cases.h"

namespace corvel::test {
namespace {

TEST(Directives, BranchesAndLoops) {
    Expect_Output({
        {"#if (0) Show(1) #if (1) Show(2) #else Show(3) #end #else Show(4) #end", "4 "},
        {"#if (1) Show(1) #else Show(2) #macro M() #end #end Show(3)", "1 3 "},
        {"#if (1e-10) Show(1) #end #if (0) \"#end\" /* #end */ Show(2) #end", ""},
        {"#declare A = 0; #ifdef (A) Show(1) #end #ifndef (B) Show(2) #end #ifdef (Show) Show(3) #end"
         "#ifdef (sphere) Show(4) #end",
         "1 2 3 "},
        {"#declare I = 0; #while (I < 4) #if (mod(I, 2)) Show(I) #else Show(9) #end #break #declare I = I + 1; #end",
         "9 1 9 3 "},
        {"#while (0) Show(1) #end Show(2)", "2 "},
        {"Show(1 #if (1) + 2 #else + 4 #end)", "3 "},
        {"#macro Pick(A) #if (A) 1 #else 0 #end #end #if (Pick(1)) Show(1) #end", "1 "},
        {"#include \"a.inc\" Show(1) #else Show(2) #end", "2 ", {{"a.inc", "#if (0)"}}},
    });
}

TEST(Directives, CasesFallThroughUntilABreak) {
    const std::string cases =
        "#case (1) Show(1) #range (2, 3) Show(2) #case (4) Show(4) #break #case (5) Show(5) "
        "#else Show(0) #end";
    // Value 3 enters at the range, prints 2, falls into case 4 and stops at the #break. Value 5
    // enters after that #break and falls on into #else, giving 5 0. A #break within an #if does
    // not leave the case, so the last row still prints 1.
    Expect_Output({
        {"#switch (1) " + cases, "1 2 4 "},
        {"#switch (3) " + cases, "2 4 "},
        {"#switch (5) " + cases, "5 0 "},
        {"#switch (9) " + cases, "0 "},
        {"#switch (9) #case (1) #switch (9) #case (9) Show(1) #end #end Show(2)", "2 "},
        {"#switch (1) #case (1) #if (1) #break #end Show(1) #end", "1 "},
    });
}

TEST(Directives, MismatchesAreFatal) {
    // Directives inside a condition or a case value are checked against their own level, so an
    // #end there cannot close what lies outside. Taken and skipped branches both count towards the
    // nesting limit. Unlike an #if, a #while must end in the file where it began, since its text
    // is read again from there.
    Expect_Errors({
        {"#end", "Mis-matched '#end'."},
        {"#if (0) #else #else #end", "Mis-matched '#else'."},
        {"#if (0) #case (1) #end", "Mis-matched '#case' or '#range'."},
        {"#if (1) #end #if (#end 1)", "Mis-matched '#end'."},
        {"#switch (1) #case (#else 1) #end", "Mis-matched '#else'."},
        {"#switch (1) #end", "Mis-matched '#end'."},
        {"#switch (1) sphere #end", "#switch not followed by #case or #range."},
        {"#if (1)", "End of file reached but #end expected."},
        {"#if (0)", "End of file reached but #end expected."},
        {Repeated("#if (1) ", 200), "Too many nested conditionals or macros."},
        {Repeated("#if (0) ", 200), "Too many nested conditionals or macros."},
        {"#while (1) #include \"a.inc\"", "#while loop did not end in file where it started.", {{"a.inc", "#end"}}},
        {"# 3", "Expected 'object or directive.'"},
    });
}

TEST(Directives, IncludeFiles) {
    // A name without an extension gets .inc, and a #local in an include file ends with that file:
    // A is 2 inside and 1 again afterwards, while B stays. Backslashes in a file name are
    // separators, so "\t" in "new\things" is not a tab. The loop rewrites t.inc and has to read
    // the new content on each turn.
    Expect_Output({
        {"#declare A = 1; #include \"a\" Show(A) Show(B)",
         "2 1 3 ",
         {{"a.inc", "#local A = 2; #declare B = 3; Show(A)"}}},
        {"#include concat(\"new\\things\", \".inc\")", "1 ", {{"new/things.inc", "Show(1)"}}},
        {"#declare I = 0; #while (I < 2) #fopen F \"t.inc\" write #write (F, \"Show(\", I, \")\") #fclose F "
         "#include \"t.inc\" #declare I = I + 1; #end",
         "0 1 "},
    });
    // The device file has no end, so it has to be refused instead of read. The last row makes the
    // scene include itself.
    Expect_Errors({
        {"#include \"missing.inc\"", "Cannot open include file missing.inc."},
        {"#include \"/dev/zero\"", "Cannot open include file"},
        {"#include  ", "Expecting a string after INCLUDE."},
        {"#include \"scene.kyt\"", "Too many nested include files."},
    });
}

TEST(Directives, Messages) {
    // The text is printed as it is, so "%s" must not act as a format. 80 times two characters is
    // 160, which still passes whole; 161 characters are cut to 124 and three dots.
    Expect_Output({
        {"#debug \"" + Repeated("%s", 80) + "\"", Repeated("%s", 80)},
        {"#debug \"" + Repeated("a", 161) + "\"", Repeated("a", 124) + "..."},
        {"#statistics \"s\"", "s"},
    });
    // The #render warning appears even though the directive stands in a skipped branch.
    Expect_Warnings({
        {"#if (0) #render \"r\" #end", "#render and #statistics streams are no longer available."},
        {"#undef Nothing", "Attempt to undef unknown identifier"},
    });
    Expect_Errors({{"#error \"stop\"", "User message 'stop'\nParsing stopped at user's request!"}});
}

TEST(Directives, Versions) {
    const std::string edition = "#version UNOFFICIAL Binovue 0.2; ";
    const std::string stereo = "camera { stereo_base 0.1 }";
    // Naming the unofficial edition also sets the language version to 3.5. The edition belongs to
    // the file that declares it, but a macro runs under its caller's edition, so M from the
    // include file may use stereo_base when the scene calls it.
    Expect_Output({
        {"#version 3.1; Show(version * 10) version 3.5; Show(version * 10)", "31 35 "},
        {"#version 3.1; " + edition + "Show(version * 10) " + stereo, "35 "},
        {edition + "#include \"a.inc\" M()", "", {{"a.inc", "#macro M() " + stereo + " #end #version 3.5"}}},
    });
    Expect_Warnings({
        {"#version 3.1", "require semi-colon"},
        {"#version unofficial binovue 0.1;", "This file was designed for (unofficial) binovue version 0.1."},
    });
    // An older edition is accepted with a warning, a newer one is refused. The include file in the
    // last row does not inherit the scene's edition, so the same camera fails there.
    Expect_Errors({
        {"#version 3.6;", "Your scene file requires Corvel version 3.6 or later!"},
        {"#version official;", "Must be version number or 'unofficial'."},
        {"#version unofficial other 1;", "designed for (unofficial) other.  You are using binovue instead."},
        {"#version unofficial binovue 0.3;", "Version not supported."},
        {edition + "#include \"a.inc\"", "This feature requies #version unofficial binovue", {{"a.inc", stereo}}},
    });
}

TEST(Macros, IdentifiersAloneArePassedByReference) {
    const std::string bump = "#macro Bump(P) #declare P = P + 1; #end #declare A = 1; ";
    // Bump(A) changes A itself, while A + 0 and (A) pass a temporary value, so A stays 2. In Twice
    // the reference passes through two macros, and #local on a parameter also writes through it:
    // 1, 2, 3. The long sums must be recognised as expressions however far they run. In Swap the
    // outer B and A are looked up before the parameters with the same names exist, so it prints 2
    // 1.
    Expect_Output({
        {bump + "Bump(A) Show(A) Bump(A + 0) Bump((A)) Show(A)", "2 2 "},
        {bump + "#macro Twice(Q) Bump(Q) #local Q = Q + 1; #end Twice(A) Show(A)", "3 "},
        {bump + "#declare L = array[2] {5, 6} Bump(L[1]) Show(L[1])", "7 "},
        {bump + "Bump(A" + Repeated(" + 0", 500) + " + - 0) Show(A) Bump(A" + Repeated("+0", 500) + ") Show(A)",
         "1 1 "},
        {"#macro Swap(A, B) Show(A) Show(B) #end #declare A = 1; #declare B = 2; Swap(B A)", "2 1 "},
    });
}

TEST(Macros, ScopesAndResults) {
    // A #local is gone when the macro ends, but a result read from it has to survive: R hands its
    // 7, or its whole array, to X. Macros defined inside another macro or in an include file stay
    // callable afterwards.
    Expect_Output({
        {"#declare A = 1; #macro M() #local A = A + 1; Show(A) #end M() #M() Show(A)", "2 2 1 "},
        {"#macro F(N) #if (N < 2) 1 #else N * F(N - 1) #end #end Show(F(5))", "120 "},
        {"#macro M() #local R = 7; R #end #declare X = M(); Show(X)", "7 "},
        {"#macro M() #local R = array[1] {7} R #end #declare X = M() Show(X[0])", "7 "},
        {"#macro M(X) \"text\" #end #declare X = M(1) #debug X", "text"},
        {"#macro M() Show(1) #end #macro M() Show(2) #end M()", "2 "},
        {"#macro Outer() #macro Inner() Show(1) #end #end Outer() Inner()", "1 "},
        {"#include \"a.inc\" M() M()", "1 1 ", {{"a.inc", "#macro M() Show(1) #end"}}},
    });
}

TEST(Macros, WhatIsInUseOutlivesItsName) {
    // These scenes remove or replace a name while the parser is still using what it stood for: a
    // running macro, a bound argument, or an array, function or object whose own arguments contain
    // the #undef. In the last row M ends before the value of L arrives, so the 2 has no scope left
    // to go to and L stays undefined.
    Expect_Output({
        {"#macro M() #undef M Show(1) #end M() Show(defined(M))", "1 0 "},
        {"#declare A = 4; #macro M(P) #undef A Show(P) #end M(A)", "4 "},
        {"#declare A = array[1] {4} #macro M(P) #declare A = 0; Show(P) #end M(A[0])", "4 "},
        {"#declare A = array[1] {4} Show(A[#undef A 0])", "4 "},
        {"#declare F = function(A) { A + 1 } Show(F(#undef F 1))", "2 "},
        {"#declare O = sphere { 0, 1 } Show(inside(O, #undef O 0))", "1 "},
        {"#declare A = 1; #declare A = #undef A 2; Show(A)", "2 "},
        {"#macro M() #local L = #end M() 2; Show(defined(L))", "0 "},
    });
}

TEST(Macros, Errors) {
    std::string many;
    // Builds P0 to P54, 55 parameters with a trailing comma. That is the most a macro takes: the
    // call below passes 54 ones and a 2 that must land in P54, and adding Q makes one too many.
    for (int i = 0; i < 55; ++i) many += "P" + std::to_string(i) + ",";
    Expect_Output({{"#macro M(" + many + ") Show(P54) #end M(" + Repeated("1,", 54) + "2)", "2 "}});
    // Endless recursion ends at the limit on symbol tables. A macro body must close in its own
    // file, so neither an #end from an included file nor one after the include can finish it.
    Expect_Errors({
        {"#macro M(" + many + "Q) #end", "Too many parameters"},
        {"#macro M(M) #end", "Can't invoke a macro while declaring its parameters"},
        {"#macro M(x) #end", "Expected 'identifier or expression.'"},
        {"#macro M(A, B) #end M(1)", "Expected 2 parameters but only 1 found."},
        {"Show(1, 2)", "Expected ')'"},
        {"Show(Unknown)", "Cannot pass uninitialized identifier as macro parameter."},
        {"#version 3.0; Show(1)", "Macros require #version 3.1 or later but #version 3.00 is set."},
        {"#macro M() M() #end M()", "Too many nested symbol tables"},
        {"#macro M() #include \"a.inc\" #end M()", "Mis-matched '#end'.", {{"a.inc", "#end"}}},
        {"#include \"a.inc\" #end", "End of file reached but #end expected.", {{"a.inc", "#macro M()"}}},
        {"#include \"a.inc\" M()",
         "End of file reached but #end expected.",
         {{"a.inc", "#macro M() #include \"b.inc\" #end"}, {"b.inc", "#if (1)"}}},
    });
}

}  // namespace
}  // namespace corvel::test
