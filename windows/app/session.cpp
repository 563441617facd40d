#include "app/session.h"

#include "app/application.h"
#include "app/help.h"
#include "app/last_resort.h"
#include "app/tool_menu.h"
#include "base/cooperate.h"
#include "logic/paths.h"
#include "logic/picture_geometry.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "plugins/editor.h"
#include "rendering/render_control.h"
#include "views/main_window.h"
#include "views/toolbar.h"

namespace corvel::gui {
namespace {

std::atomic<bool> restart_with_editor_switched = false;
// Decided before shutting down, which turns the editor off.
std::atomic<bool> editor_after_restart = false;

std::string quoted_program_path() {
    return '"' + ProgramPath() + '"';
}

void restore_command_line() {
    if (app.displaced_command_line) SetCommandLine(*std::exchange(app.displaced_command_line, std::nullopt));
}

bool may_exit() {
    if (IsRendering() && !AskYesNo("Corvel is currently rendering - do you want to stop ?", "Stop rendering ?")) {
        return false;
    }
    return EditCanClose();
}

}  // namespace

void ChooseSourceFile(const std::string& path) {
    app.source_file = path;
    app.settings.last_render_folder = FolderOf(path);
    app.settings.last_render_name = FileNameWithExtension(path);
}

void SetCommandLine(const std::string& text) {
    app.settings.command_line = text;
    SetWindowText(CommandLineBox(), text.c_str());
}

TemporaryCommandLine::TemporaryCommandLine(const std::string& text) {
    if (!app.displaced_command_line) app.displaced_command_line = app.settings.command_line;
    SetCommandLine(text);
}

TemporaryCommandLine::~TemporaryCommandLine() {
    restore_command_line();
}

void SaveSession() {
    if (!app.settings.save_on_exit) return;
    restore_command_line();
    SetCommandLine(WithoutRegion(app.settings.command_line, app.region));
    StoreMainWindowPlacement();
    StoreBandWidths();
    IniFile ini = MainIni();
    SaveSettings(app.settings, ini);
    EditSaveState();
}

void RequestQuit() {
    if (!IsQuitting()) app.quit_time = std::time(nullptr);
    WatchQuit();
    Request_Attention();
}

void CancelQuit() {
    app.quit_time = 0;
    restart_with_editor_switched = false;
}

void CloseProgram() {
    if (IsRendering() && !IsQuitting()) {
        StopRender();
        RequestQuit();
    } else {
        DestroyWindow(app.main_window);
    }
}

void ExitCommand() {
    if (may_exit()) CloseProgram();
}

void SwitchEditorCommand() {
    if (AskYesNo("Corvel for Windows needs to re-start for this to take effect.\n\nRe-start Corvel ?",
                 "Re-start Binovue for Windows ?") &&
        may_exit()) {
        editor_after_restart = !IsEditorOn();
        restart_with_editor_switched = true;
        CloseProgram();
    }
}

void RestartIfAsked() {
    if (!restart_with_editor_switched) return;
    MainIni().write_number("General", "UseEditors", editor_after_restart.load());
    RunTool(quoted_program_path());
}

void EndWindowsSession() {
    SetRegistryString(R"(Software\Microsoft\Windows\CurrentVersion\RunOnce)", program_title, quoted_program_path());
    SaveSession();
}

}  // namespace corvel::gui
