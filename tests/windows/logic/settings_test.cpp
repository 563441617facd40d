/*
 * Loads, saves and reloads the program's settings, file queue, tools and permitted paths, with a
 * map in place of the INI file. Tests of bad input put faulty entries into the profile and look
 * for the fallback or message; tests of a restart save into a profile and load it into fresh
 * objects. The path policy is judged directly, without a profile.
 */
#include "logic/settings.h"

#include <gmock/gmock.h>

#include "logic/path_policy.h"
#include "logic/tools.h"
#include "resources/resource.h"
#include "windows/logic/memory_profile.h"

namespace corvel::gui {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// The home folder ends in a backslash, and the paths derived from it below must not get a second
// one.
const SettingsDefaults defaults{.home = "C:\\CORVEL\\"};

TEST(Settings, NumbersOutOfRangeMeanTheDefault) {
    Settings settings;
    LoadSettings(settings,
                 MemoryProfile{{"Scripting/IO Restrictions", "3"},
                               {"Renderer/DutyCycle", "-1"},
                               {"Renderer/Priority", "2301"},
                               {"Renderer/Completion", "2240"},
                               {"MainWindow/NormalPositionLeft", "4294967301"}},
                 defaults);
    EXPECT_EQ(settings.io_restrictions, IoRestrictions::ReadAndWrite);
    EXPECT_EQ(settings.duty_cycle, 9);
    EXPECT_EQ(settings.render_priority, CMD_RENDER_PRIORITY_NORMAL);
    // This entry is accepted: an empty profile would give CMD_COMPLETION_BEEP instead.
    EXPECT_EQ(settings.completion, CMD_COMPLETION_EXIT);
    // 4294967301 is 2^32 + 5, so a reader that cut it to 32 bits would return 5 instead of falling
    // back to 128.
    EXPECT_EQ(settings.window_left, 128);
    EXPECT_TRUE(settings.no_shellouts);
}

TEST(Settings, AFreshInstallationStartsFromTheDefaults) {
    Settings settings;
    LoadSettings(settings, MemoryProfile{}, {.home = "C:\\CORVEL\\", .button_face_colour = 0xC0C0C0});
    // Each row holds a pointer to a member of Settings, so one loop covers every toggle, and a row
    // added later is checked too.
    for (const ToggleRow& row : ToggleTable()) EXPECT_EQ(settings.*row.flag, row.initially) << row.key;
    EXPECT_THAT(std::vector({settings.show_command, settings.minimised_x, settings.maximised_y, settings.window_left,
                             settings.window_top, settings.window_right, settings.window_bottom}),
                ElementsAre(1, -1, -1, 128, 128, -1, -1));
    EXPECT_THAT(std::vector({settings.render_window_x, settings.render_window_y, settings.render_window_flags}),
                ElementsAre(256, 256, 0));
    EXPECT_THAT(std::vector({settings.gui_priority, settings.render_priority, settings.completion}),
                ElementsAre(CMD_GUI_PRIORITY_NORMAL, CMD_RENDER_PRIORITY_NORMAL, CMD_COMPLETION_BEEP));
    EXPECT_THAT(std::vector({settings.font_points, settings.font_weight, settings.alert_sound, settings.text_colour,
                             settings.background_colour, settings.duty_cycle.load()}),
                ElementsAre(8, 400, 64, 0xFFFFFF, 0xC0C0C0, 9));
    EXPECT_EQ(settings.font_name, "Lucida Console");
    EXPECT_EQ(settings.last_tile_name, "*.bmp");
    EXPECT_EQ(settings.last_ini_folder, R"(C:\CORVEL\renderer)");
    EXPECT_EQ(settings.preset_section, "[512x384, No AA]");
    EXPECT_EQ(settings.background_file, "0");
    EXPECT_EQ(settings.io_restrictions, IoRestrictions::ReadAndWrite);
    EXPECT_TRUE(settings.drop_to_editor && settings.use_editor);
    EXPECT_FALSE(settings.debug);

    // Loads into the same object on purpose: the "0" from the first load must be replaced, not
    // kept.
    LoadSettings(settings, MemoryProfile{}, {.home = defaults.home, .palette_screen = true});
    EXPECT_EQ(settings.background_file, "1");
}

TEST(Settings, SurviveARestart) {
    MemoryProfile profile;
    Settings first;
    LoadSettings(first, profile, defaults);
    EXPECT_TRUE(first.from_other_version);
    EXPECT_EQ(first.preset_file, R"(C:\CORVEL\renderer\presets.ini)");
    // Flips every toggle, so a value that was not saved shows up as the default after the reload.
    for (const ToggleRow& row : ToggleTable()) first.*row.flag = !row.initially;
    // An empty section is a value of its own and must not come back as the default preset.
    first.preset_section.clear();
    first.duty_cycle = 3;
    first.band_widths[4] = 222;
    SaveSettings(first, profile);

    Settings second;
    LoadSettings(second, profile, defaults);
    for (const ToggleRow& row : ToggleTable()) {
        // The comparison expects each toggle to come back flipped except the single-instance one,
        // which must be at its initial value again. Exempting another toggle means changing the
        // right-hand side.
        EXPECT_EQ(second.*row.flag == row.initially, row.command == CMD_SINGLE_INSTANCE) << row.key;
    }
    EXPECT_EQ(second.preset_section, "");
    EXPECT_EQ(second.duty_cycle, 3);
    EXPECT_EQ(second.band_widths[4], 222);
    // Saving also records the version, so only the first load, from an empty profile, reports
    // another one.
    EXPECT_FALSE(second.from_other_version);
}

TEST(Settings, TheCompilerDoesNotMakeAnotherVersion) {
    EXPECT_TRUE(IsThisVersion("3.5.icl.Binovue.0.2"));
    // The part "icl" may be missing, but the text below ends in 0.1 instead of 0.2 and is refused.
    EXPECT_TRUE(IsThisVersion("3.5.Binovue.0.2"));
    EXPECT_FALSE(IsThisVersion("3.5.msvc.Binovue.0.1"));
}

TEST(FileQueue, IsReloadedOnlyWhenAskedFor) {
    const std::vector<std::string> files = {"a.kyt", "b.ini"};
    MemoryProfile profile{{"FileQueue/QueuedFile2", "stale"}};
    SaveFileQueue(files, profile);
    // Nothing is reloaded although the files were saved, because ReloadOnStartup is not set yet.
    EXPECT_TRUE(LoadFileQueue(profile).empty());
    // Two files take the numbers 0 and 1, so number 2 is left from a longer queue and saving must
    // remove it.
    EXPECT_FALSE(profile.find("FileQueue", "QueuedFile2"));
    profile.write_number("FileQueue", "ReloadOnStartup", 1);
    // This second save must leave ReloadOnStartup in place, or the load after it would return
    // nothing.
    SaveFileQueue(files, profile);
    EXPECT_EQ(LoadFileQueue(profile), files);
}

TEST(Tools, FaultyEntriesAreReportedAndLeaveNoGap) {
    // The longest texts that fit are 127 characters for a command or a help text and 31 for a menu
    // entry. Too long a command or menu entry loses the tool; too long a help text is only cut.
    const ToolList list = ReadTools(MemoryProfile{{"Command/Item0", std::string(128, 'c')},
                                                  {"Menu/Item0", "Long command"},
                                                  {"Command/Item3", "no menu"},
                                                  {"Command/Item4", "  run"},
                                                  {"Menu/Item4", std::string(31, 'm')},
                                                  {"Help/Item4", std::string(128, 'h')},
                                                  {"Command/Item31", "run"},
                                                  {"Menu/Item31", std::string(32, 'm')}});
    // Only Item4 survives and moves to the front, without its leading blanks. The unused numbers 1
    // and 2 draw no message.
    EXPECT_THAT(list.tools, ElementsAre(FieldsAre("run", std::string(31, 'm'), std::string(127, 'h'))));
    EXPECT_EQ(list.messages,
              "Tool command Item0 is too long\nTool menu entry Item3 is missing\nTool help Item4 is too long\n"
              "Tool menu entry Item31 is too long\n");
}

TEST(Tools, MacrosAreExpandedOnceAndInFull) {
    const std::string long_path(300, 'p');
    const ToolMacros macros = {{'H', "%0"}, {'0', long_path}, {'S', ""}};
    // The text put in for %h is not searched again, so its %0 stays. Letters match in either case,
    // %% gives one percent sign, and the unknown %x and the lone % at the end vanish, as does the
    // leading blank.
    EXPECT_EQ(ExpandToolCommand("%S %h%H 100%% %x\"%0\" end%", macros), "%0%0 100% \"" + long_path + "\" end");
}

TEST(PathPolicy, JudgesByListsAndTheCurrentFolder) {
    PathPolicy policy{.readable = {R"(C:\IN\)"}, .writable = {R"(C:\OUT\)"}, .never_writable = {R"(C:\OUT\INI\)"}};
    const struct {
        const char* folder;
        Verdict read, write;
    } cases[] = {
        {R"(C:\IN\SUB\)", Verdict::Allowed, Verdict::AskUser},
        {R"(C:\INK\)", Verdict::AskUser, Verdict::AskUser},
        {R"(C:\OUT\SUB\)", Verdict::Allowed, Verdict::Allowed},
        {R"(C:\OUT\INI\A\)", Verdict::Allowed, Verdict::Forbidden},
        {R"(C:\HERE\)", Verdict::Allowed, Verdict::Allowed},
        {R"(C:\HERE\SUB\)", Verdict::AskUser, Verdict::AskUser},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(policy.judge(c.folder, Access::Read, R"(C:\HERE\)"), c.read) << c.folder;
        EXPECT_EQ(policy.judge(c.folder, Access::Write, R"(C:\HERE\)"), c.write) << c.folder;
    }
    // Granting the root opens every folder below it, yet the last check shows that a ban still
    // wins, even in the current folder.
    EXPECT_TRUE(policy.grant(R"(C:\)"));
    EXPECT_EQ(policy.judge(R"(C:\HERE\SUB\)", Access::Write, ""), Verdict::Allowed);
    EXPECT_EQ(policy.judge(R"(C:\OUT\INI\)", Access::Write, R"(C:\OUT\INI\)"), Verdict::Forbidden);
}

TEST(PathPolicy, ExpandsTheInstallationFolder) {
    // The gap between 0 and 68 does not end the list, but 69 is past the last number read.
    const MemoryProfile profile{{"In/0", R"(%InstallDir%\scenes)"}, {"In/68", "D:\\x"}, {"In/69", "D:\\ignored"}};
    EXPECT_THAT(LoadPermittedPaths(profile, "In", defaults.home), ElementsAre(R"(C:\CORVEL\scenes)", "D:\\x"));
}

}  // namespace
}  // namespace corvel::gui
