/*
 * Feeds option text to the parser and checks the settings, warnings and fatal errors that come
 * out. Text passes through Parse_Option_Word, as a line of an INI file would, or through
 * Parse_Argument, as one command-line argument. The fixture's give then hands the filled object to
 * the engine and expects success, while outcome_of stops after parsing and returns the result. INI
 * files are written to the test folder first, so that the parser can open them.
 */
#include "base/streams.h"
#include "options/options_fixture.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using IniReaderTest = OptionsTest;

TEST_F(IniReaderTest, AKeyOrASwitchCanBeWrittenInManyWays) {
    for (const char* line :
         {"Width=320", " width = 320 ", "Width#320", "WIDTH=320 ; comment", "+W320", "-w+320;x", "-D +W1 Width=320"}) {
        // Without this reset, a spelling that is ignored would pass on the 320 left by the one
        // before.
        options.width = 0;
        // The empty "Width=" that follows must leave the value just given untouched.
        give({line, "Width="});
        EXPECT_EQ(options.width, 320) << line;
    }
}

TEST_F(IniReaderTest, LongerSwitchesWinOverTheirPrefixes) {
    // Several switches here begin with the letters of a shorter one: +WL5 must not be read as +W,
    // nor +HS8.6 as +H. The width therefore stays at 100, while the height comes from +H30 alone.
    give({"+WL5 +A0.25 +AM2 +KFF9 +KFI2 +KF3 +KI1 +K4 +SF0.5 +EF7 +HS8.6 +H30 -GDd.txt +FN16 +D1g -MB3 +X7"});
    EXPECT_EQ(std::tie(warning_level, options.width, options.height), std::tuple(5, 100, 30));
    EXPECT_EQ(std::tie(options.antialias, options.antialias_threshold, options.sampling_method),
              std::tuple(true, 0.25, 2));
    EXPECT_EQ(std::tie(options.initial_frame, options.final_frame), std::tuple(2, 9));
    EXPECT_EQ(std::tie(options.initial_clock, options.final_clock, options.clock), std::tuple(1.0, 3.0, 4.0));
    EXPECT_EQ(std::tie(options.subset_start.fraction, options.subset_end.number), std::tuple(0.5, 7));
    EXPECT_EQ(std::tie(options.histogram_columns, options.histogram_rows), std::tuple(8, 6));
    EXPECT_EQ(std::tie(options.output_file_type, options.bits_per_colour), std::tuple('n', 16));
    EXPECT_EQ(std::tie(options.display, options.video_mode, options.palette), std::tuple(true, '1', 'G'));
    // The minus sign turns bounding off, but the number behind it is still stored.
    EXPECT_EQ(std::tie(options.bounding, options.bounding_threshold), std::tuple(false, 3));
    EXPECT_EQ(std::tie(Stream_Entry(Stream::Debug).console, Stream_Entry(Stream::Debug).file_name),
              std::tuple(false, "d.txt"));
}

TEST_F(IniReaderTest, BooleansMatchByPrefix) {
    // "off" shares its first letter with "on" and is still false, whereas "onion" is true because
    // it starts with "on".
    for (const auto& [word, value] :
         {std::pair{"o", true}, {"onion", true}, {"YES ; sure", true}, {"1", true}, {"off", false}, {"2", false}}) {
        // Starting from the opposite value proves that the option was really set.
        options.verbose = !value;
        give({std::string("Verbose=") + word});
        EXPECT_EQ(options.verbose, value) << word;
    }
}

TEST_F(IniReaderTest, MistakesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"+A.3", "Unknown switch 'A.3'."},
        {"-", "Unknown switch ''."},
        {"Wide=3", "Unknown option 'Wide' in INI file."},
        {"=3", "'=' or '#' must be preceded by a keyword."},
        {"+Wx", "Integer parameter expected for switch 'W', found 'x'."},
        {"Width=99999999999", "Integer parameter expected for option 'Width'"},
        {"Clock=nan", "Floating-point parameter expected for option 'Clock', found 'nan'."},
        {"+Xy", "No or integer parameter expected for switch 'X', found 'y'."},
        {"Library_Path=\"open", "File name or path parameter expected for option 'Library_Path'"},
        {"Histogram_Grid_Size=8x6", "Invalid histogram grid size '8x6'."},
        {"Include_Ini=none.ini", "Could not open INI file 'none.ini'."}};
    for (const auto& [line, message] : cases) {
        EXPECT_NE(outcome_of(line), KYTMSResult::Ok) << line;
        // Taking the warning out empties the record, so the next case cannot match a message left
        // by this one.
        EXPECT_THAT(std::exchange(recorded.warning, ""), HasSubstr(message));
    }
    // An unknown file format or bit depth ends in a fatal error, not in a warning and a result
    // code as above.
    EXPECT_THAT(Fatal_Error_Of([] { outcome_of("Output_File_Type=x"); }),
                HasSubstr("Unrecognized output file format x."));
    EXPECT_THAT(Fatal_Error_Of([] { outcome_of("+FNx"); }), HasSubstr("Missing bits per color, 'x' found instead."));
}

TEST_F(IniReaderTest, AFileNameCannotSmuggleInOptions) {
    // The name holds a space, a switch, both assignment signs, a comment sign and a two-byte UTF-8
    // letter, so a split at any of these would show.
    const std::string name = "a +W7 b=c#d;\xC3\xA9.kyt";
    for (const std::string& line :
         {"+I\"" + name + "\" -V", "'" + name + "'", "Input_File_Name=\"" + name + "\" ; c"}) {
        options.input_file_name.clear();
        give({line});
        EXPECT_EQ(options.input_file_name, name) << line;
    }
    // This file's name reads like an option. As a whole argument it must still be taken as the
    // input file, and the command checked below must stay empty.
    folder.write("Pre_Scene_Command=x;.kyt", "");
    for (const std::string& argument : {name, std::string("Pre_Scene_Command=x;.kyt")}) {
        give({argument, "+O" + argument}, Parse_Argument);
        EXPECT_EQ(std::tie(options.input_file_name, options.output_file_name), std::tie(argument, argument));
    }
    // Unquoted, the value loses its comment and the blanks before it, but keeps the bytes outside
    // ASCII.
    give({"Output_File_Name=caf\xC3\xA9   ; comment"});
    EXPECT_EQ(options.output_file_name, "caf\xC3\xA9");
    EXPECT_EQ(options.width, 100);
    EXPECT_EQ(options.shellouts[SHELLOUT_PRE_SCENE].command, "");
}

TEST_F(IniReaderTest, ReadsOneSectionOfAFileFoundOnTheLibraryPath) {
    folder.write("old [1]/sizes.ini", "Height=1\n[Draft, 4/3]\nWidth=2\n[fine]\nWidth=3\n");
    // "sizes" is completed to sizes.ini and found in the library directory. With no section named,
    // reading ends at the first header, so only Height=1 applies.
    give({"+Lold [1]", "sizes"}, Parse_Argument);
    EXPECT_EQ(std::tie(options.width, options.height), std::tuple(100, 1));
    // Section names match without regard to case, and only the last bracket counts, since the
    // directory has one too. Height stays 9 because the lines before the first header are passed
    // over when a section is named.
    give({"Height=9", "Include_Ini=old [1]/sizes.ini[DRAFT, 4/3]"});
    EXPECT_EQ(std::tie(options.width, options.height), std::tuple(2, 9));

    EXPECT_EQ(outcome_of("Include_Ini=old [1]/sizes.ini[huge]"), KYTMSResult::Absent);
    EXPECT_THAT(recorded.warning, HasSubstr("Never found section '[huge]' in file 'old [1]/sizes.ini'."));
}

TEST_F(IniReaderTest, AFailingFileIsSkippedOnlyAsABareWord) {
    folder.write("bad.ini", "Height=5\nNonsense=1\nHeight=6\n");
    // Height=5 is kept, reading stops at the unknown option before Height=6, and the rest of the
    // line, +W7, still applies.
    give({"bad.ini +W7"});
    EXPECT_EQ(std::tie(options.width, options.height), std::tuple(7, 5));
    EXPECT_THAT(recorded.warning, HasSubstr("Could not read INI file 'bad.ini'."));
    EXPECT_EQ(outcome_of("Include_Ini=bad.ini"), KYTMSResult::Rejected);
}

TEST_F(IniReaderTest, LongLinesStayWhole) {
    const std::string command(2000, 'c');
    // If a reader cut lines at a fixed length, the tail of the comment could come through as
    // Width=1. A command keeps its semicolon, which would start a comment in other values.
    folder.write("long.ini", ";" + std::string(600, ' ') + "Width=1\nPre_Frame_Command=" + command + "; more");
    give({"long.ini"});
    EXPECT_EQ(options.width, 100);
    EXPECT_EQ(options.shellouts[SHELLOUT_PRE_FRAME].command, command + "; more");
}

TEST_F(IniReaderTest, ACycleIsFatalButAnotherSectionOfTheSameFileIsNot) {
    // Reading a.ini runs its [size] section twice, which is allowed. Starting from b.ini, the path
    // leads to a.ini[loop] and back to b.ini while that is still being read.
    folder.write("a.ini", "a.ini[size] a.ini[size]\n[size]\n+W5\n[loop]\nb.ini");
    folder.write("b.ini", "Include_Ini=./a.ini[loop]");
    give({"a.ini"});
    EXPECT_EQ(options.width, 5);
    EXPECT_THAT(Fatal_Error_Of([] { outcome_of("b.ini"); }), HasSubstr("INI file 'b.ini' includes itself."));
}

}  // namespace
}  // namespace corvel::test
