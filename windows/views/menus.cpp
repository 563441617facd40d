/*
 * Keeps the program's popup menus in one shared array and hangs them into the menu bar or shows
 * them as context menus. LoadMenus must run before the other functions can find a popup. The bar
 * is rebuilt from the same popups for the renderer or the editor, with the editor's own menus
 * mixed in. Changes to a command go through the whole array, so they also hold for popups that the
 * bar does not show at the moment.
 */
#include "views/menus.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "app/application.h"
#include "base/messages.h"
#include "plugins/editor.h"
#include "rendering/rerun_files.h"
#include "resources/resource.h"
#include "views/render_window.h"
#include "views/toolbar.h"

namespace corvel::gui {
namespace {

// Relies on the order of Popup: what stands before MainContext comes from the main menu resource,
// the rest from the resource of context menus.
constexpr int main_popup_count = static_cast<int>(Popup::MainContext);
constexpr int popup_count = static_cast<int>(Popup::RenderContext) + 1;

// Without a separator the help item is inserted and deleted alone, as for Tools.
struct HelpEntry {
    Popup popup;
    int command;
    bool with_separator = true;
};

constexpr HelpEntry help_entries[] = {
    {Popup::File, CMD_HELP_ON_FILE_MENU},          {Popup::Edit, CMD_HELP_ON_EDIT_MENU},
    {Popup::Render, CMD_HELP_ON_RENDER_MENU},      {Popup::Options, CMD_HELP_ON_OPTIONS_MENU},
    {Popup::Tools, CMD_HELP_ON_TOOLS_MENU, false}, {Popup::Extensions, CMD_HELP_ON_EXTENSIONS_MENU},
    {Popup::MainContext, CMD_HELP_ON_MAIN_POPUP},  {Popup::RenderContext, CMD_HELP_ON_RENDER_POPUP},
};

constexpr int commands_when_idle[] = {CMD_RENDER_SETTINGS, CMD_SELECT_AND_RENDER, CMD_RENDER_INSERT_MENU,
                                      CMD_RUN_DEMO,        CMD_RUN_BENCHMARK,     CMD_FORCE_8_BIT,
                                      CMD_RERUN_CURRENT,   CMD_FOCUS_COMMAND_LINE};

std::array<HMENU, popup_count> popups{};

void append_popup(HMENU menu, HMENU popup, const char* text) {
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
}

// Leaves the popups on their own, so that each has one owner however it is shown later.
void take_popups(int resource, int first, int count) {
    const HMENU holder = LoadMenu(app.instance, MAKEINTRESOURCE(resource));
    for (int i = 0; i < count; ++i) popups[first + i] = GetSubMenu(holder, i);
    // DestroyMenu also destroys attached submenus, so the popups have to be detached first.
    ClearMenu(holder);
    DestroyMenu(holder);
}

void fill_menu_bar(std::initializer_list<std::pair<HMENU, const char*>> entries) {
    const HMENU bar = GetMenu(app.main_window);
    ClearMenu(bar);
    for (const auto& [popup, text] : entries) append_popup(bar, popup, text);
    // Windows does not redraw the bar by itself when its menu changes.
    DrawMenuBar(app.main_window);
}

void change_item(int command, const MENUITEMINFO& change) {
    // FALSE makes Windows search by command id. A popup without that command makes the call fail,
    // which is ignored.
    for (const HMENU popup : popups) SetMenuItemInfo(popup, command, FALSE, &change);
}

MENUITEMINFO item_change(UINT mask) {
    MENUITEMINFO change{};
    change.cbSize = sizeof change;
    change.fMask = mask;
    return change;
}

// The first item shows whether the entry is there, so asking twice for the same state changes
// nothing. When adding, the separator goes in first and the item then pushes it down to position
// 1. When deleting, the separator moves up to position 0 once the item has gone.
void SetHelpOnMenuItem(const HelpEntry& entry, bool hide) {
    const HMENU menu = PopupMenu(entry.popup);
    const bool present = GetMenuItemID(menu, 0) == static_cast<UINT>(entry.command);
    if (present && hide) {
        DeleteMenu(menu, 0, MF_BYPOSITION);
        if (entry.with_separator) DeleteMenu(menu, 0, MF_BYPOSITION);
    } else if (!present && !hide) {
        if (entry.with_separator) InsertMenu(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, entry.command, "&Help On This Menu");
    }
}

}  // namespace

void LoadMenus() {
    // The first call fills the array from 0 and the second goes on at main_popup_count. Rerun is
    // then attached to Render but keeps its own place in the array.
    take_popups(IDR_MAIN_MENU, 0, main_popup_count);
    take_popups(IDR_POPUP_MENUS, main_popup_count, popup_count - main_popup_count);
    append_popup(PopupMenu(Popup::Render), PopupMenu(Popup::Rerun), "&Rerun");
}

void DestroyMenus() {
    // The array is emptied before anything is destroyed, so PopupMenu gives null from then on.
    for (const HMENU popup : std::exchange(popups, {})) {
        if (IsMenu(popup)) DestroyMenu(popup);  // Rerun goes with Render
    }
}

HMENU PopupMenu(Popup popup) {
    return popups[static_cast<int>(popup)];
}

void ClearMenu(HMENU menu) {
    // Runs from the last item to the first, so that removing one does not shift those still to
    // come. RemoveMenu leaves submenus alive. A null menu counts as -1 items, and the loop does
    // not start.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position)
        RemoveMenu(menu, position, MF_BYPOSITION);
}

void BuildRendererMenuBar() {
    // With the editor on, its File menu takes the place of the program's own, even while the
    // messages are in front.
    fill_menu_bar({{IsEditorOn() ? EditGetMenuHandle(KYT_MENU_FILE) : PopupMenu(Popup::File), "&File"},
                   {PopupMenu(Popup::Edit), "&Edit"},
                   {PopupMenu(Popup::Render), "&Render"},
                   {PopupMenu(Popup::Options), "&Options"},
                   {PopupMenu(Popup::Tools), "&Tools"},
                   {PopupMenu(Popup::Extensions), "G&UI-Extensions"},
                   {PopupMenu(Popup::Help), "&Help"}});
}

void BuildEditorMenuBar() {
    fill_menu_bar({{EditGetMenuHandle(KYT_MENU_FILE), "&File"},
                   {EditGetMenuHandle(KYT_MENU_EDIT), "&Edit"},
                   {EditGetMenuHandle(KYT_MENU_SEARCH), "Se&arch"},
                   {EditGetMenuHandle(KYT_MENU_TEXT), "&Text"},
                   {EditGetMenuHandle(KYT_MENU_EDITOR), "E&ditor"},
                   {EditGetMenuHandle(KYT_MENU_INSERT), "&Insert"},
                   {PopupMenu(Popup::Render), "&Render"},
                   {PopupMenu(Popup::Options), "&Options"},
                   {PopupMenu(Popup::Tools), "Too&ls"},
                   {PopupMenu(Popup::Extensions), "G&UI-Extensions"},
                   {PopupMenu(Popup::Help), "&Help"}});
}

// Each call appends another entry, so it is meant to be called once, after LoadMenus and with the
// editor loaded.
void AddEditorWindowMenu() {
    append_popup(PopupMenu(Popup::Options), EditGetMenuHandle(KYT_MENU_EDITOR), "&Editor Window");
}

void ShowContextMenu(Popup popup) {
    POINT pointer{};
    GetCursorPos(&pointer);
    // The position is in screen coordinates, as GetCursorPos gives it. The chosen command reaches
    // the main window as WM_COMMAND, even for the render window's menu.
    TrackPopupMenu(PopupMenu(popup), TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, app.main_window, nullptr);
}

void EnableCommand(int command, bool enabled) {
    for (const HMENU popup : popups) EnableMenuItem(popup, command, enabled ? MF_ENABLED : MF_GRAYED);
    EnableToolbarButton(command, enabled);
}

void CheckCommand(int command, bool checked) {
    for (const HMENU popup : popups) CheckMenuItem(popup, command, checked ? MF_CHECKED : MF_UNCHECKED);
}

void CheckCommandRadio(int first, int last, int chosen) {
    // The radio type turns the mark of the chosen item into a bullet. The loop then leaves just
    // that one checked: with ids 10 to 13 and 12 chosen, 10, 11 and 13 lose their marks.
    MENUITEMINFO change = item_change(MIIM_FTYPE);
    change.fType = MFT_RADIOCHECK;
    change_item(chosen, change);
    for (int command = first; command <= last; ++command) CheckCommand(command, command == chosen);
}

void ModifyCommand(int command, const std::string& text) {
    MENUITEMINFO change = item_change(MIIM_STRING);
    // The field is not const because the same structure also serves for reading. SetMenuItemInfo
    // copies the text, so the string need not outlive the call.
    change.dwTypeData = const_cast<char*>(text.c_str());
    change_item(command, change);
}

void ShowHelpOnMenuItems(bool hide) {
    for (const HelpEntry& entry : help_entries) SetHelpOnMenuItem(entry, hide);
    EditPassOnMessage(nullptr, KYT_MSG_HIDE_NEW_USER_HELP, hide, 0);
}

// Called with true when a render starts and false when it has ended. The pause marks in menu and
// toolbar are cleared both times, so a pause does not seem to carry over into the next render.
void SetRenderMenuState(bool rendering) {
    ModifyCommand(CMD_START_STOP, rendering ? "&Stop Rendering\tAlt+G" : "&Start Rendering\tAlt+G");
    for (const int command : commands_when_idle) EnableCommand(command, !rendering);
    for (int command = CMD_RERUN_FIRST; command <= CMD_RERUN_LAST; ++command) EnableCommand(command, !rendering);
    // Being idle is not enough here: there must also be a render that can be continued.
    EnableCommand(CMD_CONTINUE, !rendering && CanContinueRender());
    EnableCommand(CMD_PAUSE, rendering);
    CheckCommand(CMD_PAUSE, false);
    PressToolbarButton(CMD_PAUSE, false);
    ShowOneToolbarButton(rendering, CMD_STOP, CMD_START_STOP);
    // A disabled window that keeps the focus would swallow the accelerators.
    if (rendering && GetFocus() == CommandLineBox()) SetFocus(app.main_window);
    EnableWindow(CommandLineBox(), !rendering);
    UpdateRenderWindowCommands();
    DrawMenuBar(app.main_window);
}

void UpdateQueueMenu(std::size_t file_count) {
    // The item reads "(no entries)" for 0, "(1 entry)" for 1 and "(3 entries)" for 3.
    const std::string count = file_count == 0 ? "no" : std::to_string(file_count);
    ModifyCommand(CMD_CLEAR_QUEUE,
                  String_Printf("C&lear Queue (%s %s)", count.c_str(), file_count == 1 ? "entry" : "entries"));
    EnableCommand(CMD_CLEAR_QUEUE, file_count > 0);
}

}  // namespace corvel::gui
