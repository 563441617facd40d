// What each command of the menus, accelerators and toolbars does.
#pragma once

#include <windows.h>

namespace corvel::gui {

// Also takes the commands of the editor and the extensions, and passes them on. The argument is WM_COMMAND's lParam.
LRESULT HandleMenuCommand(int command, LPARAM argument);

// Explains the highlighted menu item in the status bar.
void MenuSelectHelp(int command);

// Sets every check mark and every text and grey item that follows from a setting.
void ShowSettingsInMenus();

}  // namespace corvel::gui
