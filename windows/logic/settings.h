// What the front end remembers from one start to the next in ZIZURUVA.INI. The keys and defaults are the tables of
// settings.cpp. Settings that the render thread reads are atomic; the others belong to the GUI thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/profile.h"

namespace corvel::gui {

constexpr const char* settings_version = "3.5.msvc.Binovue.0.2";
constexpr int toolbar_band_count = 6;
constexpr int full_duty_cycle = 9;
// The commands that choose a priority or a completion lie this far apart.
constexpr int choice_command_step = 5;

enum class IoRestrictions { None, Write, ReadAndWrite };

struct Settings {
    using Toggle = std::atomic<bool>;

    Toggle save_on_exit, single_instance, show_tips, hide_new_user_help;
    Toggle show_toolbar, show_tooltips, render_animation, tiled_background, keep_messages;
    Toggle force_8_bit, focus_on_creation, keep_above_main, hide_with_main, auto_close, preserve_bitmap;
    Toggle auto_render, no_shellout_wait, minimise_shellouts, no_shellouts, permit_current_folder, use_extensions;
    // These five are only stored.
    Toggle alert_on_completion, use_file_template, check_new_version, check_news, send_system_info;

    // The placement of the main window. An edge that is not positive has not been set.
    int show_command{}, minimised_x{}, minimised_y{}, maximised_x{}, maximised_y{};
    int window_left{}, window_top{}, window_right{}, window_bottom{};
    std::array<int, toolbar_band_count> band_widths{};  // 0 when not set
    int render_window_x{}, render_window_y{};
    int render_window_flags{}, alert_sound{};  // only stored

    std::string font_name;
    int font_points{}, font_weight{};
    int text_colour{}, background_colour{};
    std::string background_file;  // a path, or the digit of a built-in tile
    std::string last_tile_folder, last_tile_name;

    // Each holds the menu command that chose it.
    int gui_priority{}, render_priority{}, completion{};
    std::atomic<int> duty_cycle;  // the render runs for this many seconds in ten, plus one
    std::atomic<IoRestrictions> io_restrictions;

    std::string command_line;
    std::string last_render_folder, last_render_name, last_queue_folder, last_ini_folder;
    std::string preset_file, preset_section;  // the section with its brackets

    bool drop_to_editor{}, use_editor{}, debug{};
    bool from_other_version{};
};

// The defaults that depend on the machine.
struct SettingsDefaults {
    std::string home;  // the installation folder, with its last backslash
    int button_face_colour = 0;
    bool palette_screen = false;
};

// A setting that a menu command switches on and off.
struct ToggleRow {
    int command;
    Settings::Toggle Settings::*flag;
    const char* section;
    const char* key;
    bool initially;
    bool saved = true;
};

std::span<const ToggleRow> ToggleTable();

void LoadSettings(Settings& settings, const Profile& profile, const SettingsDefaults& defaults);
void SaveSettings(const Settings& settings, Profile& profile);

// Whether settings that name this version are ours. The compiler that built their writer makes no difference.
bool IsThisVersion(std::string_view version);

constexpr std::size_t file_queue_capacity = 512;

std::vector<std::string> LoadFileQueue(const Profile& profile);
void SaveFileQueue(std::span<const std::string> files, Profile& profile);

}  // namespace corvel::gui
