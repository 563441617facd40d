// Where Corvel is installed, and the registry entries that each user gets on their first run.
#pragma once

#include <optional>
#include <string>

namespace corvel::gui {

constexpr const char* program_registry_key = R"(Software\Corvel\v3.5\Windows)";

// The installation folder, with its last backslash: the user's entry, else the machine's.
std::optional<std::string> getHome();

// Notes the time of the first run. Returns whether the user's entries are complete.
bool WriteInstallInfo();
bool CreateUserRegistryEntries(const std::string& home);

// Folders end in a backslash.
struct InstallationPaths {
    std::string home;
    std::string program_folder;
    std::string ini_folder;
    std::string main_ini;
    std::string tools_ini;
    std::string default_ini;  // the renderer's
    std::string rerun_folder;
    std::string help_file;
};

InstallationPaths DerivePaths(const std::string& home);

}  // namespace corvel::gui
