/*
 * Messages are reported and then compared with what the harness recorded for each stream, or with
 * the log files. The outcome depends on shared globals, namely the warning level, the language
 * version, the engine stage and the stream table, so each test sets those it relies on before it
 * reports.
 */
#include "base/messages.h"

#include "base/engine_stage.h"
#include "base/experimental.h"
#include "base/language_version.h"
#include "base/streams.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using MessagesTest = EngineTest;

TEST_F(MessagesTest, WarningLevelAndLanguageVersionDecideWhatIsSaid) {
    // A numbered warning is given only if the language version is higher than its number: at 350
    // the one for 300 appears and the one for 350 does not. Level 5 drops the general warning,
    // level 4 the numbered ones too, and level 0 also the possible error.
    const struct {
        int warning_level, version;
        const char* said;
    } cases[] = {{10, 350, "Warning: general\nWarning: after 3.0\nPossible Rendering Error: doubt\n"},
                 {10, 300, "Warning: general\nPossible Rendering Error: doubt\n"},
                 {5, 350, "Warning: after 3.0\nPossible Rendering Error: doubt\n"},
                 {4, 350, "Possible Rendering Error: doubt\n"},
                 {0, 350, ""}};
    engine_stage = STAGE_RENDERING;
    for (const auto& c : cases) {
        warning_level = c.warning_level;
        language_version = c.version;
        recorded.warning.clear();
        Report_Warning(0, "general");
        Report_Warning(300, "after 3.0");
        Report_Warning(350, "after 3.5");
        Report_Possible_Error("doubt");
        EXPECT_EQ(recorded.warning, c.said);
    }
}

TEST_F(MessagesTest, FatalErrorsNameTheStageOrThePlaceAndAreNeverCut) {
    // The length would overrun a small fixed buffer, and the `%n` must come out as text since it
    // arrives as an argument. Level 0 shows that fatal errors ignore the warning level.
    const std::string text = std::string(5000, 'x') + "%n";
    warning_level = 0;
    engine_stage = STAGE_SLAB_BUILDING;
    EXPECT_EQ(Fatal_Error_Of([&] { Report_Error("%s", text.c_str()); }), "Slab Building Error: " + text + "\n");
    EXPECT_EQ(Fatal_Error_Of([] { Report_Error_At("a.inc", 7, "bad"); }), "File: a.inc  Line: 7\nFatal Error: bad\n");
}

TEST_F(MessagesTest, LogFilesGetTheirOwnStreamAndTheAllFileGetsEverything) {
    folder.write("warnings", "earlier\n");
    // Warnings go to their file and not to the console, while debug text still reaches the
    // console. The file called `all` gets both.
    Stream_Entry(Stream::Warning) = {.console = false, .file_name = "warnings", .file = nullptr};
    Stream_Entry(Stream::All).file_name = "all";
    Open_Stream_Files(true);
    Report_Debug("value");
    Report_Warning(0, "careful");

    // The earlier line survives because the files were opened with `true`. They are read while
    // still open, so each message must have been written out at once.
    EXPECT_EQ(folder.read("warnings"), "earlier\nWarning: careful\n");
    EXPECT_EQ(folder.read("all"), "valueWarning: careful\n");
    EXPECT_EQ(recorded.debug + recorded.warning, "value");
}

TEST_F(MessagesTest, ALogFileThatCannotBeOpenedIsOnlyAWarning) {
    Stream_Entry(Stream::Debug).file_name = "missing/log";
    Open_Stream_Files(false);
    EXPECT_EQ(recorded.warning, "Warning: Could not write stream to file missing/log.\n");
}

TEST_F(MessagesTest, ExperimentalFeaturesAreListedOnce) {
    // They are noted in one order and listed in another, so the list does not follow the order of
    // use.
    Note_Experimental(Experimental::Radiosity);
    Note_Experimental(Experimental::Spline);
    Report_Experimental_Features();
    // The exchange empties the record, so that the second report can be seen to add nothing.
    EXPECT_THAT(std::exchange(recorded.warning, ""), HasSubstr("feature(s): spline, radiosity.\n"));
    Report_Experimental_Features();
    EXPECT_EQ(recorded.warning, "");
}

}  // namespace
}  // namespace corvel::test
