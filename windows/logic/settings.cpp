#include "logic/settings.h"

#include <limits>

#include "logic/paths.h"
#include "resources/resource.h"

namespace corvel::gui {
namespace {

constexpr ToggleRow toggle_rows[] = {
    {CMD_SAVE_SETTINGS_ON_EXIT, &Settings::save_on_exit, "General", "SaveSettingsOnExit", true},
    {CMD_KEEP_MESSAGES, &Settings::keep_messages, "Messages", "KeepMessages", true},
    {CMD_FORCE_8_BIT, &Settings::force_8_bit, "RenderWindow", "Use8BitMode", false},
    {CMD_FOCUS_ON_CREATION, &Settings::focus_on_creation, "RenderWindow", "MakeActive", true},
    {CMD_KEEP_ABOVE_MAIN, &Settings::keep_above_main, "RenderWindow", "KeepAboveMain", true},
    {CMD_HIDE_WITH_MAIN, &Settings::hide_with_main, "RenderWindow", "HideWhenMainMinimized", true},
    {CMD_ALERT_ON_COMPLETION, &Settings::alert_on_completion, "Renderer", "AlertOnCompletion", true},
    {CMD_AUTO_RENDER, &Settings::auto_render, "Renderer", "AutoRender", true},
    {CMD_NO_SHELLOUT_WAIT, &Settings::no_shellout_wait, "Renderer", "NoShelloutWait", false},
    {CMD_SHOW_TIPS, &Settings::show_tips, "TipOfTheDay", "Enabled", true},
    {CMD_TILED_BACKGROUND, &Settings::tiled_background, "General", "TileBackground", true},
    {CMD_USE_FILE_TEMPLATE, &Settings::use_file_template, "General", "UseFileTemplate", true},
    {CMD_MINIMISE_SHELLOUTS, &Settings::minimise_shellouts, "Renderer", "SystemNoActive", false},
    // Its command writes it at once, for the next instance to read.
    {CMD_SINGLE_INSTANCE, &Settings::single_instance, "General", "OneInstance", true, false},
    {CMD_SHOW_TOOLBAR, &Settings::show_toolbar, "MainWindow", "UseToolbar", true},
    {CMD_SHOW_TOOLTIPS, &Settings::show_tooltips, "MainWindow", "UseTooltips", true},
    {CMD_AUTO_CLOSE, &Settings::auto_close, "RenderWindow", "AutoClose", false},
    {CMD_USE_EXTENSIONS, &Settings::use_extensions, "GUIExtensions", "UseExtensions", true},
    // Existing settings files spell this section with an s.
    {CMD_RENDER_ANIMATION, &Settings::render_animation, "MainWindows", "UseRenderAnim", false},
    {CMD_PERMIT_CURRENT_FOLDER, &Settings::permit_current_folder, "Scripting", "ReadWriteSourceDir", true},
    {CMD_NO_SHELLOUTS, &Settings::no_shellouts, "Scripting", "NoShellOuts", true},
    {CMD_HIDE_NEW_USER_HELP, &Settings::hide_new_user_help, "General", "HideNewUserHelp", false},
    {CMD_PRESERVE_BITMAP, &Settings::preserve_bitmap, "RenderWindow", "PreserveBitmap", true},
    {CMD_CHECK_NEW_VERSION, &Settings::check_new_version, "General", "CheckNewVersion", true},
    {CMD_CHECK_NEWS, &Settings::check_news, "General", "CheckNews", true},
    {CMD_SEND_SYSTEM_INFO, &Settings::send_system_info, "General", "SendSystemInfo", true},
};

struct Range {
    int lowest;
    int highest;
    int step = 1;
};

constexpr Range any_number{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
constexpr Range coordinates{-32767, 32767};
constexpr Range colours{0, 0xFFFFFF};
constexpr Range show_commands{0, 11};
constexpr Range gui_priorities{CMD_GUI_PRIORITY_LOWEST, CMD_GUI_PRIORITY_HIGHEST, choice_command_step};
constexpr Range render_priorities{CMD_RENDER_PRIORITY_LOWEST, CMD_RENDER_PRIORITY_HIGHEST, choice_command_step};
constexpr Range completions{CMD_COMPLETION_EXIT, CMD_COMPLETION_NOTHING, choice_command_step};

struct NumberRow {
    int Settings::*value;
    const char* section;
    const char* key;
    Range range;
    int initially;
    bool saved = true;
};

constexpr NumberRow number_rows[] = {
    {&Settings::show_command, "MainWindow", "ShowCmd", show_commands, 1},
    {&Settings::minimised_x, "MainWindow", "MinPositionX", coordinates, -1, false},
    {&Settings::minimised_y, "MainWindow", "MinPositionY", coordinates, -1, false},
    {&Settings::maximised_x, "MainWindow", "MaxPositionX", coordinates, -1, false},
    {&Settings::maximised_y, "MainWindow", "MaxPositionY", coordinates, -1, false},
    {&Settings::window_left, "MainWindow", "NormalPositionLeft", coordinates, 128},
    {&Settings::window_top, "MainWindow", "NormalPositionTop", coordinates, 128},
    {&Settings::window_right, "MainWindow", "NormalPositionRight", coordinates, -1},
    {&Settings::window_bottom, "MainWindow", "NormalPositionBottom", coordinates, -1},
    {&Settings::gui_priority, "MainWindow", "Priority", gui_priorities, CMD_GUI_PRIORITY_NORMAL},
    {&Settings::render_window_x, "RenderWindow", "NormalPositionX", coordinates, 256},
    {&Settings::render_window_y, "RenderWindow", "NormalPositionY", coordinates, 256},
    {&Settings::render_window_flags, "RenderWindow", "Flags", any_number, 0},
    {&Settings::font_points, "Messages", "FontSize", {1, 1000}, 8},
    {&Settings::font_weight, "Messages", "FontWeight", {0, 1000}, 400},
    {&Settings::alert_sound, "Renderer", "AlertSound", any_number, 64},
    {&Settings::completion, "Renderer", "Completion", completions, CMD_COMPLETION_BEEP},
    {&Settings::render_priority, "Renderer", "Priority", render_priorities, CMD_RENDER_PRIORITY_NORMAL},
    {&Settings::text_colour, "General", "TextColour", colours, 0xFFFFFF},
};

struct TextRow {
    std::string Settings::*value;
    const char* section;
    const char* key;
    const char* initially = "";
    bool in_home = false;  // the default is a path below the installation folder
};

constexpr TextRow text_rows[] = {
    {&Settings::font_name, "Messages", "Font", "Lucida Console"},
    {&Settings::last_render_name, "General", "LastRenderName"},
    {&Settings::last_render_folder, "General", "LastRenderPath"},
    {&Settings::last_queue_folder, "General", "LastQueuePath"},
    {&Settings::last_tile_name, "General", "LastBitmapName", "*.bmp"},
    {&Settings::last_tile_folder, "General", "LastBitmapPath"},
    {&Settings::command_line, "General", "CommandLine"},
    {&Settings::last_ini_folder, "General", "LastINIPath", "renderer", true},
    {&Settings::preset_file, "General", "SecondaryINIFile", "renderer\\presets.ini", true},
    {&Settings::preset_section, "General", "SecondaryINISection", "[512x384, No AA]"},
    {&Settings::background_file, "General", "BackgroundFile"},
};

int read_number(const Profile& profile, const char* section, const std::string& key, Range range, int fallback) {
    const int value = profile.number_within(section, key, range.lowest, range.highest, fallback);
    return range.step == 1 || (value - range.lowest) % range.step == 0 ? value : fallback;
}

std::string band_key(int band) {
    return "Band" + std::to_string(band) + "Width";
}

std::string queue_key(std::size_t index) {
    return "QueuedFile" + std::to_string(index);
}

void fill_empty_settings(Settings& settings, const SettingsDefaults& defaults) {
    if (settings.background_file.empty()) settings.background_file = defaults.palette_screen ? "1" : "0";
    if (settings.last_tile_folder.empty()) settings.last_tile_folder = defaults.home + "TILES";
    if (settings.last_queue_folder.empty()) settings.last_queue_folder = defaults.home + "SCENES";
    if (settings.last_render_folder.empty()) {
        settings.last_render_folder = defaults.home + "SCENES\\OBJECTS";
        if (settings.last_render_name.empty()) settings.last_render_name = "RING.KYT";
    }
    settings.last_render_folder = FolderText(settings.last_render_folder);
}

std::string without_compiler_tag(std::string version) {
    for (const std::string_view tag : {".icl.", ".msvc.", ".watcom."}) {
        const std::size_t position = version.find(tag);
        if (position != std::string::npos) return version.erase(position, tag.size() - 1);
    }
    return version;
}

}  // namespace

std::span<const ToggleRow> ToggleTable() {
    return toggle_rows;
}

void LoadSettings(Settings& settings, const Profile& profile, const SettingsDefaults& defaults) {
    for (const ToggleRow& row : toggle_rows) settings.*row.flag = profile.flag(row.section, row.key, row.initially);
    for (const NumberRow& row : number_rows) {
        settings.*row.value = read_number(profile, row.section, row.key, row.range, row.initially);
    }
    for (const TextRow& row : text_rows) {
        const std::string initially = row.in_home ? defaults.home + row.initially : row.initially;
        settings.*row.value = profile.find(row.section, row.key).value_or(initially);
    }
    for (int band = 0; band < toolbar_band_count; ++band) {
        settings.band_widths[band] = profile.number_within("ToolBar", band_key(band), 0, coordinates.highest, 0);
    }
    constexpr int strictest = static_cast<int>(IoRestrictions::ReadAndWrite);
    settings.io_restrictions =
        static_cast<IoRestrictions>(profile.number_within("Scripting", "IO Restrictions", 0, strictest, strictest));
    settings.duty_cycle = profile.number_within("Renderer", "DutyCycle", 0, full_duty_cycle, full_duty_cycle);
    settings.background_colour =
        read_number(profile, "General", "BackgroundColour", colours, defaults.button_face_colour);
    settings.drop_to_editor = profile.flag("General", "DropToEditor", true);
    settings.use_editor = profile.flag("General", "UseEditors", true);
    settings.debug = profile.flag("General", "Debug", false);
    settings.from_other_version = !IsThisVersion(profile.text("General", "Version"));
    fill_empty_settings(settings, defaults);
}

void SaveSettings(const Settings& settings, Profile& profile) {
    for (int band = 0; band < toolbar_band_count; ++band) {
        profile.write_number("ToolBar", band_key(band), settings.band_widths[band]);
    }
    for (const NumberRow& row : number_rows) {
        if (row.saved) profile.write_number(row.section, row.key, settings.*row.value);
    }
    profile.write_number("Renderer", "DutyCycle", settings.duty_cycle);
    profile.write_number("General", "BackgroundColour", settings.background_colour);
    profile.write_number("General", "DropToEditor", settings.drop_to_editor);
    for (const TextRow& row : text_rows) profile.write(row.section, row.key, settings.*row.value);
    for (const ToggleRow& row : toggle_rows) {
        if (row.saved) profile.write_number(row.section, row.key, settings.*row.flag);
    }
    profile.write("General", "Version", settings_version);
}

bool IsThisVersion(std::string_view version) {
    return without_compiler_tag(std::string(version)) == without_compiler_tag(settings_version);
}

std::vector<std::string> LoadFileQueue(const Profile& profile) {
    std::vector<std::string> files;
    if (!profile.flag("FileQueue", "ReloadOnStartup", false)) return files;
    const std::size_t count = profile.number_within("FileQueue", "QueueCount", 0, any_number.highest, 0);
    for (std::size_t i = 0; i < count && i < file_queue_capacity; ++i) {
        if (std::string file = profile.text("FileQueue", queue_key(i)); !file.empty()) files.push_back(std::move(file));
    }
    return files;
}

void SaveFileQueue(std::span<const std::string> files, Profile& profile) {
    ProfileEntries entries = {{"ReloadOnStartup", profile.flag("FileQueue", "ReloadOnStartup", false) ? "1" : "0"},
                              {"QueueCount", std::to_string(files.size())}};
    for (std::size_t i = 0; i < files.size(); ++i) entries.emplace_back(queue_key(i), files[i]);
    profile.write_section("FileQueue", entries);
}

}  // namespace corvel::gui
