/*
 * Carries out a command by its id. HandleMenuCommand splits the ids between the extensions, the
 * editor and this program's own commands, and run_own_command looks the last kind up in two
 * tables: ToggleTable names the flag to flip, command_rows the function to run. A command may be
 * in either or both; the flag is flipped first, so the function finds the new value in the
 * settings. Afterwards ShowSettingsInMenus derives the check marks from the settings again, so a
 * function here need not touch them. MenuSelectHelp uses the same id ranges to find the status bar
 * text.
 */
#include "app/commands.h"

#include <algorithm>
#include <array>

#include "app/application.h"
#include "app/file_queue.h"
#include "app/gui_thread.h"
#include "app/help.h"
#include "app/session.h"
#include "app/tool_menu.h"
#include "dialogs/dialogs.h"
#include "dialogs/file_dialogs.h"
#include "logic/paths.h"
#include "platform/window_tools.h"
#include "plugins/editor.h"
#include "plugins/extensions.h"
#include "rendering/built_in_renders.h"
#include "rendering/render_control.h"
#include "resources/resource.h"
#include "views/main_window.h"
#include "views/menus.h"
#include "views/message_background.h"
#include "views/message_window.h"
#include "views/palettes.h"
#include "views/render_animation.h"
#include "views/render_window.h"
#include "views/splash_window.h"
#include "views/status_bar.h"
#include "views/toolbar.h"
#include "views/tray.h"

namespace corvel::gui {
namespace {

Settings& settings = app.settings;

// The order of the tests matters: a renderable file goes straight to the render, and only other
// kinds are offered to the extensions first. They are rendered too if no extension takes them. The
// deferred call holds its own copy of the name, since it runs after this function has returned.
void render_editor_tab() {
    const std::string file = EditGetFilename();
    if (file.empty()) {
        WarningBox("No file to render in current editor tab!", "Cannot render");
    } else if (IsRenderable(file) || !ExtDragFunction(file, KYT_DRAG_EDITOR_FILE)) {
        // Later, because the command may have come from the editor, which must not wait for the render.
        DeferOnGuiThread([file] { RenderEditorFile(file); });
    }
}

// One command does both, so its row has no condition on the render state. A false result from
// EditSaveModified abandons the start. With the message tab in front there is no editor file to
// take, so the chosen source file is rendered instead.
void start_or_stop() {
    if (IsRendering()) return StopRender();
    if (!EditSaveModified()) return;
    if (!EditShowsMessageTab()) return render_editor_tab();
    SetForegroundWindow(app.main_window);
    RenderSourceFile(KYT_DRAG_SOURCE_FILE);
}

void select_and_render() {
    // Without an answer from the dialog, neither the source file nor a running state changes. The
    // folder and name of the last choice are handed over from the settings.
    if (const auto file = AskForRenderFile(app.main_window, settings.last_render_folder, settings.last_render_name)) {
        ChooseSourceFile(*file);
        RenderSourceFile(KYT_DRAG_SELECTED_FILE);
    }
}

void edit_settings_and_render() {
    if (ShowRenderSettingsDialog()) RenderSourceFile(KYT_DRAG_SETTINGS_DIALOG);
}

// The selection is either current_rerun or first_filed_rerun plus the position of a filed one.
// Nothing is rendered unless the command line dialog is confirmed.
void rerun(int selection) {
    if (ShowCommandLineDialog()) RenderLoop({.rerun = selection});
}

void choose_rerun() {
    // The condition asks whether there is an answer, not what it is, so entry 0 can be chosen as
    // well.
    if (const auto number = ShowRerunDialog()) rerun(first_filed_rerun + *number);
}

void context_help() {
    const HWND focus = GetFocus();
    // GetFocus gives null when no window of this thread has the focus. Without the first test,
    // that null would match a null render window handle.
    if (focus != nullptr && focus == RenderWindowHandle()) {
        ShowHelpTopic("Render Window");
    } else if (focus == CommandLineBox()) {
        ShowHelpTopic("Toolbar Command Line");
    } else if (focus == PresetBox()) {
        ShowHelpTopic("Preset Rendering Options");
    } else if (EditShowsMessageTab()) {
        ShowHelpContents();
    } else {
        EditGetContextHelp();
    }
}

void HelpOnMenu(int command) {
    constexpr std::array topics = {"File Menu",
                                   "Edit Menu",
                                   "Search Menu",
                                   "Text Menu",
                                   "Editor Menu",
                                   "Render Menu",
                                   "Options Menu",
                                   "Tools Menu",
                                   "GUI Extensions Menu",
                                   "Render Window, Context Menu",
                                   "Message Window, Context Menu"};
    // The topics are indexed by distance from CMD_HELP_ON_FILE_MENU, so they must stand in the
    // order of the ids. This catches a missing or surplus topic, but not two that are swapped.
    static_assert(topics.size() == CMD_HELP_ON_MAIN_POPUP - CMD_HELP_ON_FILE_MENU + 1);
    ShowHelpTopic(topics[command - CMD_HELP_ON_FILE_MENU]);
}

// The level is the distance from the first id of the run, and ShowSettingsInMenus adds it back. It
// is written to the settings file at once.
void set_io_restrictions(int command) {
    const int level = command - CMD_IO_UNRESTRICTED;
    settings.io_restrictions = static_cast<IoRestrictions>(level);
    MainIni().write_number("Scripting", "IO Restrictions", level);
}

// The setting holds the command id itself, not a level, which is why ShowSettingsInMenus can pass
// it on without conversion.
void set_priority(int& setting, int command) {
    setting = command;
    ApplyThreadPriorities();
}

void change_display_depth() {
    ChooseDisplayDepth();
    MessagePrintf("%s", DisplayDepthMessage());
}

void reload_tools() {
    // The extensions hear of the reload before the menu is loaded again, not after.
    ExtEvent(KYT_EVENT_TOOLS_RELOADED);
    LoadToolMenu();
}

// The render state in which a command is accepted; in the other state run_own_command drops it
// without a message.
enum class When { Always, Idle, Rendering };

// One command, or a run of like ones. For a toggle it is what remains to be done after the flag has been flipped.
struct CommandRow {
    // With only the first id given, the row stands for that single command.
    struct Ids {
        int first;
        int last = first;
        int step = 1;
    } ids;
    void (*run)(int command);
    When when = When::Always;

    // For example, with first 100, last 108 and step 4, the ids 100, 104 and 108 belong to the
    // row, while 102 leaves a remainder of 2 and does not. The range is tested first, so ids
    // outside it never reach the remainder.
    bool holds(int command) const {
        return command >= ids.first && command <= ids.last && (command - ids.first) % ids.step == 0;
    }
};

// row_of takes the first row that holds an id, so ranges must not overlap. A function that serves
// a run works out the position from the id it is given. A toggle with nothing left to do after the
// flip needs no row.
constexpr CommandRow command_rows[] = {
    // Rendering
    {{CMD_START_STOP}, [](int) { start_or_stop(); }},
    {{CMD_STOP}, [](int) { StopRender(); }, When::Rendering},
    {{CMD_PAUSE}, [](int) { TogglePause(); }, When::Rendering},
    {{CMD_RENDER_SETTINGS}, [](int) { edit_settings_and_render(); }, When::Idle},
    {{CMD_SELECT_AND_RENDER}, [](int) { select_and_render(); }, When::Idle},
    {{CMD_FOCUS_COMMAND_LINE}, [](int) { FocusCommandLineBox(); }, When::Idle},
    {{CMD_RUN_DEMO}, [](int) { RunDemo(); }, When::Idle},
    {{CMD_RUN_BENCHMARK}, [](int) { RunBenchmark(); }, When::Idle},
    {{CMD_RENDER_INSERT_MENU}, [](int) { PrepareInsertMenuImages(); }, When::Idle},
    {{CMD_FILE_QUEUE}, [](int) { ShowFileQueueDialog(); }},
    {{CMD_CLEAR_QUEUE}, [](int) { SetQueuedFiles({}); }},
    {{CMD_RERUN_DIALOG}, [](int) { choose_rerun(); }},
    {{CMD_RERUN_CURRENT}, [](int) { rerun(current_rerun); }, When::Idle},
    {{CMD_CONTINUE}, [](int) { RenderLoop({.rerun = current_rerun, .resume = true}); }, When::Idle},
    {{CMD_RERUN_FIRST, CMD_RERUN_LAST}, [](int id) { rerun(first_filed_rerun + id - CMD_RERUN_FIRST); }, When::Idle},

    // Choices
    {{CMD_COMPLETION_EXIT, CMD_COMPLETION_NOTHING, choice_command_step}, [](int id) { settings.completion = id; }},
    {{CMD_GUI_PRIORITY_LOWEST, CMD_GUI_PRIORITY_HIGHEST, choice_command_step},
     [](int id) { set_priority(settings.gui_priority, id); }},
    {{CMD_RENDER_PRIORITY_LOWEST, CMD_RENDER_PRIORITY_HIGHEST, choice_command_step},
     [](int id) { set_priority(settings.render_priority, id); }},
    {{CMD_DUTY_CYCLE_10, CMD_DUTY_CYCLE_100}, [](int id) { settings.duty_cycle = id - CMD_DUTY_CYCLE_10; }},
    {{CMD_IO_UNRESTRICTED, CMD_IO_RESTRICT_BOTH}, set_io_restrictions},
    {{CMD_DROP_TO_EDITOR}, [](int) { settings.drop_to_editor = true; }},
    {{CMD_DROP_TO_RENDERER}, [](int) { settings.drop_to_editor = false; }},
    {{CMD_SINGLE_INSTANCE}, [](int) { MainIni().write_number("General", "OneInstance", settings.single_instance); }},
    {{CMD_SAVE_SETTINGS_ON_EXIT},
     [](int) { MainIni().write_number("General", "SaveSettingsOnExit", settings.save_on_exit); }},

    // Main window
    {{CMD_EXIT}, [](int) { ExitCommand(); }},
    {{CMD_SYSTEM_TRAY}, [](int) { ToggleTray(); }},
    {{CMD_SHOW_TOOLBAR}, [](int) { LayOutMainWindow(); }},
    {{CMD_RENDER_ANIMATION}, [](int) { UpdateRenderAnimation(); }},
    {{CMD_HIDE_NEW_USER_HELP}, [](int) { ShowHelpOnMenuItems(settings.hide_new_user_help); }},
    {{CMD_RELOAD_TOOLS}, [](int) { reload_tools(); }},
    {{CMD_TOOL_FIRST, CMD_TOOL_LAST}, RunToolCommand},

    // Render window
    {{CMD_REDISPLAY}, [](int) { RedisplayRenderWindow(); }},
    {{CMD_CLOSE_RENDER_WINDOW}, [](int) { CloseRenderWindow(); }},
    {{CMD_KEEP_ABOVE_MAIN}, [](int) { ChangeRenderWindowOwner(); }},
    {{CMD_FORCE_8_BIT}, [](int) { change_display_depth(); }, When::Idle},

    // Message window
    {{CMD_COPY_PANE}, [](int) { CopyPaneToClipboard(); }},
    {{CMD_CLEAR_MESSAGES}, [](int) { ClearMessages(); }},
    {{CMD_TEXT_FONT}, [](int) { ChooseMessageFont(); }},
    {{CMD_TEXT_COLOUR}, [](int) { ChooseMessageColour(settings.text_colour); }},
    {{CMD_BACKGROUND_COLOUR}, [](int) { ChooseMessageColour(settings.background_colour); }},
    {{CMD_TILED_BACKGROUND}, [](int) { ApplyTiledBackground(); }},
    {{CMD_BROWSE_BACKGROUND}, [](int) { BrowseForTile(); }},
    {{CMD_BACKGROUND_0, CMD_BACKGROUND_9}, [](int id) { ChooseBuiltInTile(id - CMD_BACKGROUND_0); }},

    // Editor
    {{CMD_USE_EDITOR}, [](int) { SwitchEditorCommand(); }},
    {{CMD_FILE_NEW}, [](int) { EditLoadFile(nullptr); }},
    {{CMD_FILE_OPEN}, [](int) { EditBrowseFile(); }},
    {{CMD_FILE_SAVE}, [](int) { EditSaveFile(); }},
    {{CMD_FILE_CLOSE}, [](int) { EditCloseFile(); }},
    {{CMD_PREVIOUS_TAB}, [](int) { EditNextTab(false); }},
    {{CMD_NEXT_TAB}, [](int) { EditNextTab(true); }},

    // Help
    {{CMD_HELP_CONTEXT}, [](int) { context_help(); }},
    {{CMD_HELP_WELCOME}, [](int) { ShowHelpTopic("welcome"); }},
    {{CMD_HELP_SCENE_LANGUAGE}, [](int) { ShowHelpTopic("Scene Description Language"); }},
    {{CMD_HELP_BUG_REPORTS}, [](int) { ShowHelpTopic("Bug Reports"); }},
    {{CMD_HELP_ACCESSORIES}, [](int) { ShowHelpTopic("Corvel Accessories"); }},
    {{CMD_HELP_ON_FILE_MENU, CMD_HELP_ON_MAIN_POPUP}, HelpOnMenu},
    {{CMD_HOME_PAGE}, [](int) { ShowHelpPage("index.html"); }},
    {{CMD_STEREO_PAGE}, [](int) { ShowHelpPage("stereo.html"); }},
    {{CMD_SHOW_TIP}, [](int) { ShowTipsDialog(); }},
    {{CMD_LEGAL_STATEMENT}, [](int) { ShowLegalStatement(app.main_window); }},
    {{CMD_ABOUT}, [](int) { AboutCommand(); }},
};

// Null is an ordinary result: it is what a toggle without a follow-up gets, and also an unknown
// id.
const CommandRow* row_of(int command) {
    for (const CommandRow& row : command_rows) {
        if (row.holds(command)) return &row;
    }
    return nullptr;
}

// Returns whether the command is a toggle.
bool ToggleMenuOption(int command) {
    const auto row = std::ranges::find(ToggleTable(), command, &ToggleRow::command);
    if (row == ToggleTable().end()) return false;
    // The flag in the row is a pointer to a member of Settings, so one table can name the flags
    // without holding any values.
    settings.*row->flag = !(settings.*row->flag);
    return true;
}

void CheckToggleMenuItems() {
    for (const ToggleRow& row : ToggleTable()) CheckCommand(row.command, settings.*row.flag);
}

void run_own_command(int command) {
    const CommandRow* row = row_of(command);
    // Greying the menu item is not enough: commands also come from other programs.
    if (row != nullptr && row->when == (IsRendering() ? When::Idle : When::Rendering)) return;
    // This comes after the check of the render state, so a refused command leaves its flag alone,
    // and before the row's function, which may write the flag to the settings file.
    const bool toggled = ToggleMenuOption(command);
    if (row != nullptr) row->run(command);
    if (toggled || row != nullptr) ShowSettingsInMenus();
}

bool is_extension_command(int command) {
    return command >= CMD_EXTENSION_FIRST && command <= CMD_EXTENSION_LAST;
}

// A missing string gives an empty result, because the array starts out zeroed. Text beyond 128
// characters is cut off, the last place being for the terminator.
std::string string_resource(int id) {
    std::array<char, 129> text{};
    LoadString(app.instance, id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::string command_help(int command) {
    if (is_extension_command(command)) return ExtMenuTip(command);
    if (command >= CMD_TOOL_FIRST && command <= CMD_TOOL_LAST) return ToolHelp(command);
    const std::string own_text = string_resource(command);
    const CommandRow* row = row_of(command);
    // The commands of a run can share the text of its first id: one between CMD_BACKGROUND_0 and
    // CMD_BACKGROUND_9 that has no string of its own shows that of CMD_BACKGROUND_0.
    return own_text.empty() && row != nullptr ? string_resource(row->ids.first) : own_text;
}

}  // namespace

LRESULT HandleMenuCommand(int command, LPARAM argument) {
    if (is_extension_command(command)) return ExtMenuSelect(command);
    // Extension ids have been taken out above; of the rest, those below CMD_FIRST are the
    // editor's. The next two are notices whose argument carries the tab or the modified state.
    // Only an extension's command returns something other than 0.
    if (command < CMD_FIRST) {
        EditDispatchMenuId(command);
    } else if (command == CMD_EDITOR_TAB_CHANGED) {
        ShowEditorTab(static_cast<DWORD>(argument));
    } else if (command == CMD_EDITOR_MODIFIED) {
        EnableCommand(CMD_FILE_SAVE, argument != 0);
    } else {
        run_own_command(command);
    }
    return 0;
}

void MenuSelectHelp(int command) {
    static int explained = 0;
    // The exchange stores the new id and yields the old one, so repeated notices for the same item
    // neither look up the text nor write the status bar again.
    if (std::exchange(explained, command) != command) SetStatusPane(StatusPane::Message, command_help(command));
}

void ShowSettingsInMenus() {
    CheckToggleMenuItems();
    CheckCommand(CMD_USE_EDITOR, IsEditorOn());
    CheckCommandRadio(CMD_COMPLETION_EXIT, CMD_COMPLETION_NOTHING, settings.completion);
    CheckCommandRadio(CMD_GUI_PRIORITY_LOWEST, CMD_GUI_PRIORITY_HIGHEST, settings.gui_priority);
    CheckCommandRadio(CMD_RENDER_PRIORITY_LOWEST, CMD_RENDER_PRIORITY_HIGHEST, settings.render_priority);
    // The duty cycle is kept as an offset from the first id: a setting of 4 checks the fifth item.
    // The completion and the priorities above are kept as whole ids.
    CheckCommandRadio(CMD_DUTY_CYCLE_10, CMD_DUTY_CYCLE_100, CMD_DUTY_CYCLE_10 + settings.duty_cycle);
    CheckCommandRadio(CMD_IO_UNRESTRICTED, CMD_IO_RESTRICT_BOTH,
                      CMD_IO_UNRESTRICTED + static_cast<int>(settings.io_restrictions.load()));
    CheckCommandRadio(CMD_DROP_TO_EDITOR, CMD_DROP_TO_RENDERER,
                      settings.drop_to_editor ? CMD_DROP_TO_EDITOR : CMD_DROP_TO_RENDERER);
    // An owned window follows its owner whatever these two say.
    EnableCommand(CMD_HIDE_WITH_MAIN, !settings.keep_above_main);
    EnableCommand(CMD_FOCUS_ON_CREATION, !settings.keep_above_main);
    // The text names what the command would do next, not the present state, so it offers the plain
    // background while the tiled one is on.
    ModifyCommand(CMD_TILED_BACKGROUND,
                  settings.tiled_background ? "&Select Plain Background" : "&Select Tiled Background");
}

}  // namespace corvel::gui
