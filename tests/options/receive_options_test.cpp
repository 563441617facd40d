/*
 * Checks what the engine makes of options once they are parsed: values are corrected or refused,
 * later sources are merged with earlier ones, and the result can be written to an INI file and
 * read back. Repeated calls of give stand for successive sources, since the options persist
 * between them within a test. Process_Create_Ini writes the file, and Set_Option_Defaults followed
 * by Apply_Ini_File shows whether it is enough to restore the settings.
 */
#include "base/file_location.h"
#include "base/streams.h"
#include "options/ini_writer.h"
#include "options/options_fixture.h"

namespace corvel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using ReceiveOptionsTest = OptionsTest;

TEST_F(ReceiveOptionsTest, ValuesOutOfRangeAreCorrectedOrRefused) {
    // Numbers are brought to the nearest permitted value, for instance quality 11 to 9 and
    // threshold 0 to 1, while a zero after +B or +J switches the feature off.
    give({"+Q11 +R12 +MB0 +FN20 +B0 +J0", "Display_Gamma=0", "Stereo_Trace=on", "Stereo_Cache_Tolerance=0"});
    EXPECT_EQ(std::tie(options.quality, options.antialias_depth, options.bounding_threshold, options.bits_per_colour),
              std::tuple(9, 9, 1, 16));
    EXPECT_FALSE(options.buffer_output || options.jitter || options.stereo_trace || options.stereo_cache);
    EXPECT_EQ(options.display_gamma, 2.2F);
    for (const char* text : {"10 and 11", "bounding threshold", "STEREO-tracing may not", "set to 0.00"}) {
        EXPECT_THAT(recorded.warning, HasSubstr(text));
    }
    give({"+FJ150", "Bits_Per_Color=8"});
    EXPECT_EQ(options.jpeg_quality, 100);
    // Quality 11 was corrected above, but 12 is fatal.
    EXPECT_THAT(Fatal_Error_Of([] { give({"+Q12"}); }), HasSubstr("Illegal Quality setting."));
}

TEST_F(ReceiveOptionsTest, TheLatestSourceWins) {
    give({"+SR0.5 +I- +O- +La +Lb", "Subset_Start_Frame=0.5", "Post_Frame_Command=run", "Declare=A=1"});
    EXPECT_TRUE(options.from_stdin && options.to_stdout);
    // A row or frame can be held as a fraction or as a number. Giving the number must clear the
    // fraction, or the old 0.5 would remain beside the new 3.
    give({"+SR3 +SF2 +Ia.kyt +Oa.png +Lb +Lc", "Post_Frame_Return=q", "Declare=B = 0.1", "Declare=C=\"text\""});

    EXPECT_FALSE(options.from_stdin || options.to_stdout);
    EXPECT_EQ(options.start_row.fraction + options.subset_start.fraction, 0.0);
    // Command and return action arrive from different sources and must be joined, not replace one
    // another.
    EXPECT_EQ(options.shellouts[SHELLOUT_POST_FRAME].command, "run");
    EXPECT_EQ(options.shellouts[SHELLOUT_POST_FRAME].action, ShelloutAction::Quit);
    // Library paths add up, with repeats dropped. Declarations are replaced as a set, so A is
    // gone, and C is not kept because its value is text.
    EXPECT_THAT(library_paths, ElementsAre("a", "b", "c"));
    EXPECT_THAT(options.declarations, ElementsAre(testing::FieldsAre("B", 0.1F)));
}

TEST_F(ReceiveOptionsTest, TheTwentySixthLibraryPathIsOneTooMany) {
    // The repeated +L0 must not use up a place: after the loop there are exactly 25 different
    // paths.
    for (int i = 0; i < 25; ++i) give({"+L" + std::to_string(i), "+L0"});
    EXPECT_THAT(Fatal_Error_Of([] { give({"+Lmore"}); }), HasSubstr("Too many library directories specified."));
}

TEST_F(ReceiveOptionsTest, OnlyAWholeWordIsTakenForYesOrNo) {
    // Unlike plain booleans, these values do not match by prefix: "one" is a file name, although
    // it starts with "on". A bare yes selects the default name.
    for (const auto& [value, file] : {std::pair{"ON", "debug.out"}, {"a.txt", "a.txt"}, {"no", ""}, {"one", "one"}}) {
        give({std::string("Debug_File=") + value});
        EXPECT_EQ(Stream_Entry(Stream::Debug).file_name, file);
    }
    options.scene_base_name = "scene";
    // "true" names the file after the scene, and "off" writes none, which leaves three files from
    // four values.
    for (const char* value : {"one.ini", "notes.ini", "off", "true"}) {
        give({std::string("Create_Ini=") + value});
        Process_Create_Ini();
    }
    using testing::Key;
    EXPECT_THAT(folder.files(), ElementsAre(Key("notes.ini"), Key("one.ini"), Key("scene.ini")));
}

TEST_F(ReceiveOptionsTest, OneConsoleCanStayOnWhenAllAreOff) {
    // The setting for one stream outranks the one for all streams, even though -GA comes later.
    give({"+GW -GA"});
    EXPECT_TRUE(Stream_Entry(Stream::Warning).console);
    EXPECT_FALSE(Stream_Entry(Stream::Status).console || Stream_Entry(Stream::Fatal).console);
}

TEST_F(ReceiveOptionsTest, ACreatedIniFileBringsBackTheSameOptions) {
    give({"+GIecho.ini +KFI0 +KFF9 +SF0.25 +KF0.123456789 +ER0.5 +FJ90 +HTN +WL5 -GD +GSstats +O'a;\"b\"' +Llib",
          "Stereo_Cache=off", "Declare=Size=2.5", "User_Abort_Command=echo 'a; b'", "User_Abort_Return=s"});
    Process_Create_Ini();
    const std::string first = folder.read("echo.ini");
    // Zero is written because it was given explicitly, and the clock has only the digits that a
    // float can hold.
    for (const char* line : {"\nInitial_Frame=0\n", "\nSubset_Start_Frame=0.25\n", "\nFinal_Clock=0.12345679\n",
                             "\nHistogram_Name=\"histgram.png\"\n", "\nHistogram_Type=n\n", "\nDebug_Console=Off\n",
                             "\nDeclare=Size=2.5\n", "\nUser_Abort_Return=S\n", "\nStereo_Cache=Off\n"}) {
        EXPECT_THAT(first, HasSubstr(line));
    }
    EXPECT_THAT(first, Not(testing::ContainsRegex("Subset_End|All_Console|Stereo_Trace|Colour")));

    // Options and streams both go back to their defaults, so what is found afterwards must come
    // from the file.
    Set_Option_Defaults();
    Init_Streams();
    Apply_Ini_File("echo.ini");
    EXPECT_EQ(std::tie(options.jpeg_quality, options.output_file_name), std::tuple(90, "a;\"b\""));
    // Emptying the file ensures that the match below comes from a second writing.
    folder.write("echo.ini", "");
    Process_Create_Ini();
    EXPECT_EQ(folder.read("echo.ini"), first);
    EXPECT_EQ(recorded.warning, "");
}

TEST_F(ReceiveOptionsTest, ACreatedIniFileIsSafeFromAwkwardNames) {
    // Parse_Argument keeps the line breaks inside the name. Written as it stands, the middle part
    // would become an INI line of its own, so the entry is dropped with a warning. A name with
    // both kinds of quote can still be written and read back.
    give({"+GIecho.ini", "+Ia\nPre_Scene_Command=planted\n.kyt", "+Oit's \"big\"", "Stereo_Trace=off"}, Parse_Argument);
    Process_Create_Ini();
    EXPECT_THAT(folder.read("echo.ini"), Not(HasSubstr("planted")));
    EXPECT_THAT(recorded.warning, HasSubstr("Input_File_Name is left out"));

    Set_Option_Defaults();
    Apply_Ini_File("echo.ini");
    EXPECT_EQ(options.output_file_name, "it's \"big\"");
    EXPECT_FALSE(options.stereo_trace);
}

}  // namespace
}  // namespace corvel::test
