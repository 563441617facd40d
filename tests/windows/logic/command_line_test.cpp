/*
 * Checks how a Windows command line is divided into slash keywords, file names and engine options,
 * and how those options are split further into words. Most tests go through parse, which fixes the
 * working folder so that completed paths are predictable. The last one sends a file name through
 * the real option reader to show that both sides agree on quoting.
 */
#include "logic/command_line.h"

#include <gmock/gmock.h>

#include "options/ini_reader.h"
#include "options/option_table.h"

namespace corvel::gui {
namespace {

using testing::ElementsAre;
using testing::Field;

CommandLine parse(std::string_view text) {
    return ParseCommandLine(text, R"(D:\work)");
}

TEST(CommandLine, SeparatesKeywordsFromOptionsAndCompletesFileNames) {
    // Keywords match in any case. A relative name is completed from D:\work, while one starting
    // with a backslash takes only the drive, giving D:\c.inc. The slash in +Oa/b.png is inside a
    // word, so it starts no keyword.
    const CommandLine line =
        parse(R"(+W32 /edit "my scenes\a.kyt" /NR /Render sub\b.kyt +Oa/b.png /EDIT \c.inc /EXIT)");
    EXPECT_TRUE(line.valid && line.no_restore && line.exit_after_render && !line.no_exec);
    EXPECT_THAT(line.edit_files, ElementsAre(R"(D:\work\my scenes\a.kyt)", R"(D:\c.inc)"));
    EXPECT_EQ(line.render_file, R"(D:\work\sub\b.kyt)");
    EXPECT_THAT(SplitCommandLine(line.options), ElementsAre("+W32", "+Oa/b.png"));
    EXPECT_EQ(parse(" /DEBUG  /NOEXEC ").options, "");
}

TEST(CommandLine, SlashesInQuotesAndTheProgramsNameAreOrdinaryText) {
    const CommandLine line = parse(R"(/NOEXEC "Post_Scene_Command=cmd /c zizuruva.exe" /EXIT)");
    EXPECT_TRUE(line.valid && line.no_exec && line.exit_after_render);
    EXPECT_THAT(SplitCommandLine(line.options), ElementsAre("Post_Scene_Command=cmd /c zizuruva.exe"));
}

TEST(CommandLine, BadKeywordsAreFatalButBadFileNamesOnlyWarn) {
    const struct {
        const char* text;
        const char* complaint;
        bool valid;
    } cases[] = {
        {"/ +W3", "Empty command on commandline", false},
        {"/Draw a.kyt", "Unrecognized command 'Draw' on commandline", false},
        {"/EDIT", "Empty filename after /EDIT", true},
        {"/RENDER \"\"", "Empty filename after /RENDER", true},
        {"/EDIT *.kyt", "Filename may not contain wildcards", true},
        {"/RENDER a?.kyt", "Filename may not contain wildcards", true},
        {"/RENDER a.kyt /RENDER b.kyt", "Only one /RENDER file may be specified", true},
    };
    for (const auto& c : cases) {
        // Exactly one complaint is expected per line, so a mistake must not set off further
        // messages. The valid flag is what separates a fatal keyword from a file name that is
        // merely left out.
        EXPECT_THAT(parse(c.text).complaints, ElementsAre(Field(&Complaint::text, c.complaint))) << c.text;
        EXPECT_EQ(parse(c.text).valid, c.valid) << c.text;
    }
}

TEST(CommandLine, IgnoresFilesToEditBeyondTheThirtySecond) {
    std::string text;
    for (int i = 0; i < 33; ++i) text += " /EDIT a.kyt";
    EXPECT_EQ(parse(text).edit_files.size(), 32U);
    // The 33rd file is dropped silently, without a complaint.
    EXPECT_TRUE(parse(text).complaints.empty());
}

TEST(CommandLine, ASecondInstanceForwardsOnlyFiles) {
    EXPECT_TRUE(ParseForwardedCommandLine("/NR /EDIT a.kyt /RENDER b.kyt", "C:\\").valid);
    // The last case fails because of +W10, not /RENDER: engine options may not be forwarded.
    for (const char* text : {"/EXIT", "/DEMO", "/DEBUG", "/NOEXEC", "/RENDER a.kyt +W10"}) {
        EXPECT_FALSE(ParseForwardedCommandLine(text, "C:\\").valid) << text;
    }
}

TEST(SplitCommandLine, FollowsTheQuotingRules) {
    // Quotes around a whole word are removed along with the leading blank inside them, and an
    // empty pair yields no word.
    EXPECT_THAT(SplitCommandLine("+A\t\" my file.kyt\"+B \"\" "), ElementsAre("+A", "my file.kyt", "+B"));
    // Quotes that open inside a word are kept. The closing quote ends the word even with no space
    // after it, and an unclosed one runs to the end of the text.
    EXPECT_THAT(SplitCommandLine(R"(+I"a b.kyt"+W5 +O"open end)"),
                ElementsAre(R"(+I"a b.kyt")", "+W5", R"(+O"open end)"));
}

TEST(SplitCommandLine, NeverCutsALongLine) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "+W" + std::to_string(i) + ' ';
    // The text is 1690 characters long, so losing its end would change the last word.
    EXPECT_EQ(SplitCommandLine(text).back(), "+W299");
}

TEST(FileArgument, ReachesTheEngineIntact) {
    // These names hold characters that could pass for syntax, among them a semicolon, an
    // apostrophe, an equals sign and a blank followed by +W9. Each must come back unchanged as one
    // value.
    for (const std::string path : {R"(C:\a;b.kyt)", R"(C:\x [1]\it's #2 = +W9.kyt)"}) {
        KYTMSObject object = KYTMSObject_New(options_class);
        Parse_Argument(FileArgument("Input_File_Name", path), object);
        EXPECT_EQ(KYTMSObject_GetString(object, "IFNa"), path);
    }
    // A double quote or a line break could end the argument early and turn the rest of the name
    // into another option, so such names are rejected.
    EXPECT_FALSE(IsPlainFileName("a.kyt\" +W9"));
    EXPECT_FALSE(IsPlainFileName("a.kyt\nPre_Scene_Command=x"));
}

}  // namespace
}  // namespace corvel::gui
