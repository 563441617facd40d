// What the whole front end shares. Unless it is atomic or never changes after start-up, it belongs to the GUI thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <ctime>
#include <optional>
#include <string>

#include "app/installation.h"
#include "logic/command_line.h"
#include "logic/settings.h"
#include "logic/system_version.h"
#include "platform/ini_file.h"

namespace corvel::gui {

constexpr const char* program_title = "Binovue 0.2";

// Private messages of the main window. Those that carry a pointer are declared in sdk/.
constexpr UINT MSG_EXTERNAL_COMMAND = 2024;  // from other programs: render the registry's "Command Line"
constexpr UINT MSG_DISPLAY_INIT = 2029;      // from the render thread, which waits for the display
constexpr UINT MSG_TRAY_NOTIFY = 2124;
constexpr UINT MSG_POSTED_WORK = WM_APP;  // see PostToGuiThread

struct Application {
    HINSTANCE instance = nullptr;
    std::atomic<HWND> main_window = nullptr;  // null again once it is destroyed
    HICON icon = nullptr;
    HACCEL accelerators = nullptr;

    InstallationPaths paths;
    CommandLine launch;
    Settings settings;
    std::atomic<bool> debugging = false;
    bool windows95_interface = true;
    SystemVersion system;
    bool common_controls_current = true;

    std::string source_file;
    // The user's own command line, while a render has put another in its place.
    std::optional<std::string> displaced_command_line;
    // The switches of a selected region; a pending one is on its way into the render-settings dialog.
    std::string region;
    std::string pending_region;

    std::atomic<unsigned> seconds = 0;       // since start-up, counted by the main window's timer
    std::atomic<std::time_t> quit_time = 0;  // when the program was asked to end; 0 until then
};

inline Application app;

inline IniFile MainIni() {
    return IniFile(app.paths.main_ini);
}

inline bool IsQuitting() {
    return app.quit_time != 0;
}

}  // namespace corvel::gui
