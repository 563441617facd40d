#include "app/installation.h"

#include <iterator>
#include <utility>

#include "logic/paths.h"
#include "logic/texts.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace corvel::gui {
namespace {

constexpr const char* corvel_key = R"(Software\Corvel)";
constexpr const char* current_version_key = R"(Software\Corvel\CurrentVersion\Windows)";
constexpr const char* editor_key = R"(Software\Corvel\v3.5\Kyt-Edit)";
constexpr const char* sound_scheme_key = R"(AppEvents\Schemes\Apps\ZIZuruva)";
constexpr const char* version_number = "3.5";

// What the editor shows on its first start. The numbers after each name are its record of the file's view.
constexpr const char* first_editor_files[] = {
    "Changes.txt,1,1,0,0,8,2",
    "Revision.txt,1,1,0,0,8,2",
    "Readme.txt,1,1,0,0,8,2",
    R"(scenes\advanced\sample1.kyt,1,1,0,6,8,2)",
    R"(scenes\advanced\sample2.kyt,1,1,0,6,8,2)",
};

constexpr std::pair<const char*, const char*> sound_events[] = {
    {"Parse Error", R"(sounds\Parse Error.wav)"},
    {"Render Cancelled", R"(sounds\Render Cancelled.wav)"},
    {"Render Complete", R"(sounds\Render Finished.wav)"},
};

bool create_editor_entries(const std::string& home) {
    constexpr DWORD file_count = std::size(first_editor_files);
    if (!SetRegistryNumber(editor_key, "CurrentTab", file_count - 1)) return false;
    for (const std::string list : {"Open", "Recent"}) {
        for (DWORD i = 0; i < file_count; ++i) {
            SetRegistryString(JoinPath(editor_key, list), list + std::to_string(i), home + first_editor_files[i]);
        }
    }
    return true;
}

void create_sound_scheme(const std::string& home) {
    SetRegistryString(sound_scheme_key, "", "Corvel for Windows");
    for (const auto& [event, file] : sound_events) {
        for (const char* scheme : {".Current", ".Default"}) {
            SetRegistryString(JoinPath(JoinPath(sound_scheme_key, event), scheme), "", home + file);
        }
    }
}

}  // namespace

std::optional<std::string> getHome() {
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const std::string home = GetRegistryString(program_registry_key, "Home", root).value_or("");
        if (!home.empty()) return JoinPath(home, "");
    }
    return std::nullopt;
}

bool WriteInstallInfo() {
    if (!GetRegistryString(corvel_key, "InstallTime")) {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        SetRegistryString(corvel_key, "InstallTime", std::to_string(TicksOf(now)));
    }
    if (GetRegistryString(program_registry_key, "Home").value_or("").empty() ||
        !CanOpenRegistryKey(current_version_key, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE)) {
        return false;
    }
    if (GetRegistryString(current_version_key, "VersionNo") != version_number) {
        SetRegistryString(current_version_key, "VersionNo", version_number);
    }
    return CanOpenRegistryKey(editor_key);
}

bool CreateUserRegistryEntries(const std::string& home) {
    if (!SetRegistryString(program_registry_key, "Home", home) || !create_editor_entries(home)) return false;
    SetRegistryString(current_version_key, "Home", home);
    SetRegistryString(current_version_key, "VersionNo", version_number);
    create_sound_scheme(home);
    return true;
}

InstallationPaths DerivePaths(const std::string& home_as_entered) {
    const std::string home = UpperCase(home_as_entered);
    return {.home = home,
            .program_folder = SplitPath(ProgramPath()).folder,
            .ini_folder = home + "INI\\",
            .main_ini = home + "INI\\ZIZURUVA.INI",
            .tools_ini = home + "INI\\KWTOOLS.INI",
            .default_ini = home + "RENDERER\\CORVEL.INI",
            .rerun_folder = home + "RENDERER\\RERUN\\",
            .help_file = home + "help\\corvel35.chm"};
}

}  // namespace corvel::gui
