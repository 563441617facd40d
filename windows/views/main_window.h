// The main window. It holds the toolbars, the status bar and the messages (or the editor, which then holds those), and
// it is where commands, timers and requests from other threads and programs arrive.
#pragma once

#include <windows.h>

#include <string>

namespace corvel::gui {

bool CreateMainWindow();
// Where and as it was last time. Call it once its children exist.
void ShowMainWindow();
void LayOutMainWindow();
void StoreMainWindowPlacement();

// Any thread may call it.
void SetMainTitle(const std::string& title);

// Fits the menu bar, the buttons and the title to the editor's current tab, which these flags describe.
void ShowEditorTab(DWORD flags);

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
