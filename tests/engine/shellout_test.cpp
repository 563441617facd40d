/*
 * Checks which commands a run hands to the shell, in what order, and how their exit codes change
 * its course. Commands go to the system callback of the front end, which decides each exit code,
 * and RunResult keeps the expanded command lines. A non-zero code triggers the action that the
 * matching Return option names, so a test needs only a failing command and an option to reach each
 * path.
 */
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const std::string scene = "sphere { z * 4, 1 pigment { rgb 1 } }";
// The commands carry the frame number, as in pre1 and post2, so a list of them shows the path of
// the run. The blank at the end lets further options be appended.
const std::string all_commands =
    "Pre_Scene_Command=start Pre_Frame_Command=pre%n Post_Frame_Command=post%n Post_Scene_Command=end "
    "User_Abort_Command=abort Fatal_Error_Command=fatal ";

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST(Shellout, ReturnActionsSteerTheRun) {
    // The row gives the command that fails, the action set for it, the commands expected to run,
    // the exit status and whether totals are printed. In the first row no command fails, so its
    // action must have no effect.
    const struct {
        const char *failing, *option, *commands;
        int status;
        bool totals;
    } cases[] = {
        {"none", "Pre_Frame_Return=F", "start pre1 post1 pre2 post2 end", 0, true},
        {"pre1", "Pre_Frame_Return=I", "start pre1 post1 pre2 post2 end", 0, true},
        {"start", "Pre_Scene_Return=S", "start end", 0, false},
        {"start", "Pre_Scene_Return=A", "start", 0, false},
        {"pre1", "Pre_Frame_Return=S", "start pre1 pre2 post2 end", 0, true},
        {"pre1", "Pre_Frame_Return=A", "start pre1 end", 0, true},
        {"post1", "Post_Frame_Return=S", "start pre1 post1 end", 0, true},
        {"post1", "Post_Frame_Return=Q", "start pre1 post1", 0, false},
        {"pre2", "Pre_Frame_Return=U", "start pre1 post1 pre2 abort", 2, false},
        {"end", "Post_Scene_Return=F", "start pre1 post1 pre2 post2 end fatal", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // The comparison yields true for the failing command alone, which becomes exit code 1. The
        // others return 0.
        const RunResult run =
            Render({.scene = scene,
                    .options = all_commands + "+W2 +H2 +KFF2 " + c.option,
                    .front_end = {.system = [&](const std::string& line) { return line == c.failing; }}});
        EXPECT_EQ(joined(run.commands), c.commands);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.statistics.find("Total Statistics") != std::string::npos, c.totals);
    }
}

TEST(Shellout, AFailureWhileTheRunIsEndingDoesNotEndItAgain) {
    // Every command fails here and its own action is a fatal error, which would start the ending
    // again if it were obeyed. Only one command may run, and the status must stay that of the
    // original cause.
    const auto fail = [](const std::string&) { return 1; };
    const RunResult stopped =
        Render({.scene = scene,
                .options = "User_Abort_Command=abort User_Abort_Return=F Fatal_Error_Command=fatal",
                .front_end = {.abort_at_pixel = 5, .system = fail}});
    EXPECT_EQ(stopped.status, 2);
    EXPECT_THAT(stopped.commands, ElementsAre("abort"));
    EXPECT_THAT(stopped.warning, HasSubstr("Fatal error in User_Abort_Command."));

    const RunResult broken = Render({.scene = "sphere {",
                                     .options = "Fatal_Error_Command=fatal Fatal_Error_Return=F",
                                     .front_end = {.system = fail}});
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.commands, ElementsAre("fatal"));
}

TEST(Shellout, CodesExpand) {
    // Only frame 7 is rendered. The final frame 10 gives the file name two digits, while %n stays
    // a plain 7. The output name contains a blank, so %o is quoted. In the last word %% gives one
    // percent sign, and the unknown %x and the lone sign at the end vanish, leaving 100%. The file
    // out/keep is there to create the folder.
    const RunResult run = Render(scene,
                                 R"(+W3 +H2 "+Oout/my anim" +KFI7 +KFF10 +EF7 +KI0.5 )"
                                 R"("Post_Frame_Command=cp %o %P%s_%n.bak %k %wx%H 100%%%x%")",
                                 {{"out/keep", ""}});
    EXPECT_THAT(run.commands, ElementsAre("cp 'my anim07.ppm' out/scene_7.bak 0.500000 3x2 100%"));
}

TEST(Shellout, TheFatalErrorCommandSeesWhatTheSceneHasWritten) {
    std::uintmax_t size = 0;
    // The size is read while the command runs, not after the run, so the six characters of the
    // text must have reached the disk before the command is started.
    const auto look = [&](const std::string&) {
        size = std::filesystem::file_size("notes.txt");
        return 0;
    };
    Render({.scene = R"(#fopen Notes "notes.txt" write #write (Notes, "so far") #error "Stop")",
            .options = "Fatal_Error_Command=look",
            .front_end = {.system = look}});
    EXPECT_EQ(size, 6U);
}

}  // namespace
}  // namespace corvel::test
