/*
 * Keeps a list of tools read from an INI file and appends them to the Tools popup, each under the
 * command number CMD_TOOL_FIRST plus its index in the list. LoadToolMenu replaces the list and
 * then rebuilds the menu from it, so the two stay in step. A chosen command is mapped back to its
 * tool, its macros are filled in with the values of that moment, and the result goes to RunTool,
 * which starts a process or has the shell open a document.
 */
#include "app/tool_menu.h"

#include <windows.h>

#include <shellapi.h>

#include "app/application.h"
#include "app/help.h"
#include "logic/paths.h"
#include "logic/tools.h"
#include "platform/process.h"
#include "plugins/editor.h"
#include "plugins/extensions.h"
#include "resources/resource.h"
#include "views/menus.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

constexpr UINT separator_id = 1;
constexpr const char* error_caption = "Tool Error";

std::vector<Tool> tools;

// A command below CMD_TOOL_FIRST gives a negative difference, which the cast turns into a huge
// index, so the one comparison rejects both ends. CMD_TOOL_FIRST + 2 needs at least three tools.
// The pointer holds only until LoadToolMenu replaces the list.
const Tool* tool_of(int command) {
    const auto index = static_cast<std::size_t>(command - CMD_TOOL_FIRST);
    return index < tools.size() ? &tools[index] : nullptr;
}

void fill_menu() {
    const HMENU menu = PopupMenu(Popup::Tools);
    DeleteMenu(menu, separator_id, MF_BYCOMMAND);
    // The whole range is cleared because `tools` already holds the new list, which may be shorter
    // than the one still in the menu.
    for (UINT command = CMD_TOOL_FIRST; command <= CMD_TOOL_LAST; ++command) DeleteMenu(menu, command, MF_BYCOMMAND);
    if (!tools.empty()) AppendMenu(menu, MF_SEPARATOR, separator_id, nullptr);
    UINT command = CMD_TOOL_FIRST;
    for (const Tool& tool : tools) AppendMenu(menu, MF_STRING, command++, tool.menu_text.c_str());
}

ToolMacros current_macros() {
    const auto last_render = [ini = MainIni()](const char* key) { return ini.text("LastRender", key); };
    return {{'0', last_render("SourceFile")},
            {'1', last_render("OutputFile")},
            {'2', last_render("SceneFile")},
            {'3', last_render("HistogramFile")},
            {'4', last_render("IniOutputFile")},
            {'D', last_render("CurrentDirectory")},
            {'H', app.paths.home},
            {'I', app.paths.home + "ini\\"},
            {'N', app.settings.preset_file},
            {'R', JoinPath(app.settings.last_render_folder, app.settings.last_render_name)},
            {'S', EditGetFilename()},
            {'T', app.paths.tools_ini}};
}

void open_document(const std::string& name) {
    // ShellExecute returns a number dressed as an HINSTANCE; only values above 32 mean success.
    constexpr INT_PTR highest_error_code = 32;
    if (name.empty()) {
        WarningBox("No file to open!", error_caption);
        return;
    }
    const HINSTANCE result = ShellExecute(app.main_window, "open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) <= highest_error_code) WarningBox("ShellExecute failed", error_caption);
}

}  // namespace

void LoadToolMenu() {
    const IniFile ini(app.paths.tools_ini);
    ini.flush();
    ToolList list = ReadTools(ini);
    tools = std::move(list.tools);
    fill_menu();
    MessagePrintf("%sLoaded %zu %s from %s into Tool Menu.\n", list.messages.c_str(), tools.size(),
                  tools.size() == 1 ? "tool" : "tools", app.paths.tools_ini.c_str());
}

void RunToolCommand(int command) {
    const Tool* tool = tool_of(command);
    if (tool == nullptr) return;
    const std::string expanded = ExpandToolCommand(ExtParseToolCommand(tool->command), current_macros());
    // With Debug set, the command is shown before and after expansion but not started.
    if (IniFile(app.paths.tools_ini).flag("General", "Debug", false)) {
        MessagePrintf("Tool request - in '%s', out '%s'\n", tool->command.c_str(), expanded.c_str());
    } else {
        RunTool(expanded);
    }
}

std::string ToolHelp(int command) {
    const Tool* tool = tool_of(command);
    return tool != nullptr ? tool->help : "";
}

void RunTool(const std::string& text) {
    constexpr std::string_view document_mark = "$S";
    if (text.empty()) {
        WarningBox("No command to run!", error_caption);
    } else if (StartsWithIgnoringCase(text, document_mark)) {
        // The mark is accepted in either case. "$S" with nothing after it gives an empty name,
        // which open_document reports.
        open_document(std::string(TrimText(std::string_view(text).substr(document_mark.size()))));
    } else if (!StartProcess(text, SW_SHOWNORMAL).handle) {
        WarningBox("Could not run program", error_caption);
    }
}

}  // namespace corvel::gui
