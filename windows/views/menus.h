// The menu bar and the two context menus. A command may stand in several of them and on the toolbar; its state is
// changed here, so that they all agree.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace corvel::gui {

// In the order of resources/menus.rc. The last two are the context menus.
enum class Popup { File, Edit, Render, Rerun, Options, Tools, Extensions, Help, MainContext, RenderContext };

void LoadMenus();
void DestroyMenus();
HMENU PopupMenu(Popup popup);

// Takes the items out without destroying the popups among them.
void ClearMenu(HMENU menu);

// The bar has one shape for the messages and another for a file in the editor.
void BuildRendererMenuBar();
void BuildEditorMenuBar();
void AddEditorWindowMenu();

// At the pointer. The chosen command goes to the main window.
void ShowContextMenu(Popup popup);

void EnableCommand(int command, bool enabled);
void CheckCommand(int command, bool checked);
void CheckCommandRadio(int first, int last, int chosen);
void ModifyCommand(int command, const std::string& text);

void ShowHelpOnMenuItems(bool hide);
void SetRenderMenuState(bool rendering);
void UpdateQueueMenu(std::size_t file_count);

}  // namespace corvel::gui
