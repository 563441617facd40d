// What a GUI extension can ask of the front end. It may ask on any thread.

#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "app/file_queue.h"
#include "app/gui_thread.h"
#include "app/session.h"
#include "plugins/editor.h"
#include "plugins/extension_node.h"
#include "rendering/render_control.h"
#include "rendering/render_state.h"
#include "resources/resource.h"
#include "views/message_window.h"
#include "views/toolbar.h"

namespace corvel::gui {
namespace {

constexpr DWORD milliseconds_before_exit = 1000;

// std::string::copy does not write a terminator but returns how many characters it copied, so the
// zero goes right behind them. A field of 256 takes at most 255 characters of a longer text, and
// the zero then lands at index 255.
template <std::size_t size>
void give_text(char (&field)[size], const std::string& text) {
    field[text.copy(field, size - 1)] = '\0';
}

// A text too long for its field comes back cut short; that is not a wish to change it.
template <std::size_t size>
bool take_text(const char (&field)[size], std::string& text) {
    // The bound keeps the read inside a field that the extension has filled without a terminator.
    const std::string given(field, strnlen(field, size - 1));
    // The comparison is with the part of the current text that give_text could have sent. A path
    // of 300 characters comes back from a field of 256 as 255, matches its own beginning, and the
    // full path is kept.
    if (given == text.substr(0, size - 1)) return false;
    text = given;
    return true;
}

void give_texts(GuiExtensionVars& vars) {
    give_text(vars.CommandLine, app.settings.command_line);
    give_text(vars.SourceFile, app.source_file);
    give_text(vars.LastRenderName, app.settings.last_render_name);
    give_text(vars.LastRenderFolder, app.settings.last_render_folder);
    give_text(vars.LastQueueFolder, app.settings.last_queue_folder);
    give_text(vars.LastIniFolder, app.settings.last_ini_folder);
    give_text(vars.DefaultIniFile, app.paths.default_ini);
    give_text(vars.PresetIniFile, app.settings.preset_file);
    give_text(vars.PresetSection, app.settings.preset_section);
    give_text(vars.ProgramFolder, app.paths.program_folder);
    give_text(vars.HelpFile, app.paths.help_file);
    give_text(vars.InstallFolder, app.paths.home);
    give_text(vars.MainIniFile, app.paths.main_ini);
    give_text(vars.ToolsIniFile, app.paths.tools_ini);
}

void GetExtensionVars(GuiExtensionVars& vars) {
    // This also wipes the Size that exchange_vars has just checked, so it is set again before the
    // fields are filled.
    std::memset(&vars, 0, sizeof vars);
    vars.Size = sizeof vars;
    give_texts(vars);
    vars.RerunSelection = render.request.rerun;
    vars.ContinueRender = render.request.resume;
    vars.LastResult = render.result;
    vars.Rendering = IsRendering();
    vars.ReservedTrue1 = vars.ReservedTrue2 = TRUE;
    vars.Windows95Interface = app.windows95_interface;
    vars.DemoRunning = render.request.is_built_in();
    vars.Debugging = app.debugging;
    vars.SettingsFromOtherVersion = app.settings.from_other_version;
    vars.ShowToolbar = app.settings.show_toolbar;
    vars.ShowTooltips = app.settings.show_tooltips;
    vars.EditorOn = IsEditorOn();
    vars.DropToEditor = app.settings.drop_to_editor;
    vars.Paused = render.pause_requested;
    vars.UseExtensions = app.settings.use_extensions;
    vars.AutoRender = app.settings.auto_render;
    // Files beyond the length of the array are left out, and the count tells the extension how
    // many entries are filled.
    vars.QueuedFileCount = static_cast<DWORD>(std::min(QueuedFiles().size(), std::size(vars.QueuedFiles)));
    for (DWORD i = 0; i < vars.QueuedFileCount; ++i) give_text(vars.QueuedFiles[i], QueuedFiles()[i]);
}

// Reads back fewer fields than GetExtensionVars gives: the flags, the queue and the remaining
// paths are for information, and changes to them are ignored.
void SetExtensionVars(GuiExtensionVars& vars) {
    // Works on a copy, so that the new command line reaches the settings through SetCommandLine
    // and not behind its back.
    if (std::string text = app.settings.command_line; take_text(vars.CommandLine, text)) SetCommandLine(text);
    take_text(vars.SourceFile, app.source_file);
    take_text(vars.LastRenderName, app.settings.last_render_name);
    take_text(vars.LastRenderFolder, app.settings.last_render_folder);
    take_text(vars.LastQueueFolder, app.settings.last_queue_folder);
    take_text(vars.LastIniFolder, app.settings.last_ini_folder);
    take_text(vars.DefaultIniFile, app.paths.default_ini);
    // Both fields are taken before either result is tested. Joined in one || expression, a new
    // file would keep the section from being read.
    const bool new_file = take_text(vars.PresetIniFile, app.settings.preset_file);
    const bool new_section = take_text(vars.PresetSection, app.settings.preset_section);
    if (new_file || new_section) FillPresetBox();
}

// The caller must set Size before either request, even to get the variables, and it must match
// exactly. The lambda refers to a local variable, so this relies on CallOnGuiThread being done
// with it on return.
DWORD exchange_vars(void* data, void (*exchange)(GuiExtensionVars&)) {
    auto* vars = static_cast<GuiExtensionVars*>(data);
    if (vars == nullptr || vars->Size != sizeof *vars) return KYT_RESULT_BAD_SIZE;
    CallOnGuiThread([&] { exchange(*vars); });
    return KYT_RESULT_OK;
}

// The result of RenderLoop is dropped: KYT_RESULT_OK says that the request was passed on, not that
// the render succeeded.
DWORD start_render() {
    if (IsRendering()) return KYT_RESULT_RENDERING;
    MessagePrintf("Rendering started by GUI extension\n");
    CallOnGuiThread([] { RenderLoop(); });
    return KYT_RESULT_OK;
}

DWORD stop_render() {
    if (!IsRendering()) return KYT_RESULT_NOT_RENDERING;
    StopRender();
    MessagePrintf("Rendering stopped by GUI extension\n");
    return KYT_RESULT_OK;
}

DWORD exit_program() {
    if (IsRendering()) return KYT_RESULT_RENDERING;
    MessagePrintf("Exit requested by GUI extension\n");
    // Holds up the calling thread, whichever it is, between the message and the exit command.
    Sleep(milliseconds_before_exit);
    SendMessage(app.main_window, WM_COMMAND, CMD_EXIT, 0);
    return KYT_RESULT_OK;
}

}  // namespace

// What data points to depends on the code: a GuiExtensionVars for the two exchanges, an int for
// the poll limit, and nothing that is looked at for the others. While extensions are switched off
// each request gets KYT_RESULT_DISABLED, even a request to exit.
DWORD WINAPI GuiExtensionCallback(DWORD code, void* data) {
    if (!app.settings.use_extensions) return KYT_RESULT_DISABLED;
    switch (code) {
        case KYT_REQUEST_GET_VARS: return exchange_vars(data, GetExtensionVars);
        case KYT_REQUEST_SET_VARS: return exchange_vars(data, SetExtensionVars);
        case KYT_REQUEST_START_RENDER: return start_render();
        case KYT_REQUEST_STOP_RENDER: return stop_render();
        case KYT_REQUEST_EXIT: return exit_program();
        case KYT_REQUEST_SET_POLL_LIMIT:
            // One limit serves all extensions, so the last to set it decides for the others too. A
            // null pointer leaves it as it was and is still answered with KYT_RESULT_OK.
            if (data != nullptr) extension_poll_limit = *static_cast<const int*>(data);
            return KYT_RESULT_OK;
        default: return KYT_RESULT_UNKNOWN_REQUEST;
    }
}

}  // namespace corvel::gui
