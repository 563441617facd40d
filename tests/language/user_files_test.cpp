/*
 * Runs scenes that open, write, append and read user files, and checks the values printed, the
 * bytes written or the error raised. Rows that read data come from `reading`, which supplies the
 * file and opens it as F before the scene text goes on. Permission and write failure are tested
 * too, the latter without the scene closing its file.
 */
#include "language/scene_cases.h"

namespace corvel::test {
namespace {

SceneCase reading(const std::string& data, const std::string& scene, const std::string& expected) {
    return {"#fopen F \"data.txt\" read " + scene, expected, {{"data.txt", data}}};
}

// A vector is written with a blank after it, a number or string without. Closing F among the
// arguments does not cut the statement short, so both 1 and 2 are appended.
TEST(UserFiles, WriteAndAppend) {
    const RunResult run = Parse(
        "#fopen F \"out.txt\" write #write (F, 0.5, \",\", <1, 2, 1e6> \"a\\tb\") #fclose F "
        "#fopen F \"out.txt\" append #write (F, 1, #fclose F 2) #fclose F");
    ASSERT_THAT(run, Succeeds());
    EXPECT_EQ(run.files.at("out.txt"), "0.5,<1,2,1e+06> a\tb12");
}

// A bare `t` is refused as an argument, but in parentheses it is the vector <0, 0, 0, 1>. Hence V
// + t raises the last component from 4 to 5.
TEST(UserFiles, WriteTakesTOnlyWithinAnExpression) {
    const RunResult run = Parse("#declare V = <1, 2, 3, 4>; #fopen F \"out.txt\" write #write (F, V + t, V.t, (t))");
    ASSERT_THAT(run, Succeeds());
    EXPECT_EQ(run.files.at("out.txt"), "<1,2,3,5> 4<0,0,0,1> ");
    EXPECT_THAT(Parse("#fopen F \"out.txt\" write #write (F, t)"), Fails_With("Expected 'string', t found instead"));
}

TEST(UserFiles, Read) {
    Expect_Output({
        reading("+-2, <1, 2 -3>, \"a\\tb\"", "#read (F, A, V, S) Show(A) Show(V.z) #debug S Show(defined(F))",
                "-2 -3 a\tb0 "),
        reading("<1, 2>, <1, 2, 3, 4, 5>, 6", "#read (F, A) #read (F, A) Show(A.transmit) #read (F, A) Show(A)",
                "5 6 "),
        reading("1,", "#read (F, A) Show(defined(F)) #read (F, B, C) Show(defined(B) + defined(C) + defined(F))",
                "1 0 "),
        reading("1 2 3, 4", "#read (F, A, B) Show(B)", "3 "),
        reading("1, 7", "#declare L = array[2] #read (F, I, L[I]) Show(L[1])", "7 "),
        reading("1, 2", "#read (F, A, #fclose F B) Show(B)", "2 "),
    });
}

// `Show` is a macro the harness row has already defined, so a call found in the data would really
// run if it were expanded.
TEST(UserFiles, DataAreNeverRunAsSceneText) {
    const std::string not_data = "Expected 'float, vector, or string literal'";
    Expect_Errors({
        reading("#debug \"run\" 1", "#read (F, A)", not_data),
        reading("Show(1)", "#read (F, A)", not_data),
        reading("<1, #debug \"run\" 2>", "#read (F, A)", not_data),
    });
}

TEST(UserFiles, Errors) {
    Expect_Errors({
        {"#fopen F \"missing\" read", "Cannot open user file missing (read)."},
        {"#fopen F \"no/folder\" append", "Cannot open user file no/folder (append)."},
        {"#fopen F \"a\" sphere", "Expected 'read or write'"},
        {"#fopen F \"a\" write #read (F, A)", "Cannot read from file a because the file is open for writing only."},
        {"#fopen F \"a\" write #write (F, rgb 1)", "Expected 'string'"},
        reading("", "#write (F, 1)", "Cannot write to file data.txt because the file is open for reading only."),
        reading("<1, 2, 3, 4, 5, 6>", "#read (F, A)", "Vector data too long"),
        reading("<1, 2", "#read (F, A)", "Expected 'vector'"),
        reading("\"s\"", "#declare L = array[1] {1} #read (F, L[0])", "Attempted to redefine float identifier"),
    });
}

TEST(UserFiles, NeedTheFrontEndsPermission) {
    // Refuses just one kind of file, so the scene itself can still be handled as usual.
    const auto not_user_data = [](const std::string&, FileKind kind) { return kind != FileKind::UserData; };
    const RunResult run = Render({.scene = "#fopen F \"a\" write", .front_end = {.allow_write = not_user_data}});
    EXPECT_THAT(run, Fails_With("Cannot open user file a (write)."));
    EXPECT_FALSE(run.files.contains("a"));
}

TEST(UserFiles, AFullDiskIsFatalEvenIfTheFileIsLeftOpen) {
    // Writes to this Linux device fail for lack of space. Output this short may sit in a buffer,
    // so the failure may surface only when the file is flushed or closed; other systems skip the
    // test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
    Expect_Errors({{"#fopen F \"/dev/full\" write #write (F, 1)", "Cannot write to user file /dev/full."}});
}

}  // namespace
}  // namespace corvel::test
