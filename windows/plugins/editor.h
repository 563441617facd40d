// The optional editor, kytedit.dll (sdk/kyt_editor.h). While there is none each of these calls does nothing and gives
// the answer that lets the program go on without it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "sdk/kyt_editor.h"

namespace corvel::gui {

// Both paths must be absolute. Failures are explained to the user and leave the editor off, here and in the next.
void LoadEditorDLL(const std::string& first_path, const std::string& second_path);
HWND CreateEditorWindow(HWND main_window, HWND status_bar, const std::string& home);
bool IsEditorOn();
// At the end: nothing calls the editor any more. The library stays loaded, as its code may still be on the stack.
void EditUnload();

void EditSetMessageWindow(HWND message_window);
void EditSetNotifyBase(HWND main_window, int first_command);
void EditRestoreState(bool reopen_files);
void EditSaveState();
bool EditCanClose();

DWORD EditGetFlags();
bool EditShowsMessageTab();
// Empty when no file is current.
std::string EditGetFilename();
bool EditBrowseFile();
// Null starts a new file.
bool EditLoadFile(const char* path);
// Returns whether the editor had room for another file.
bool EditOpenIfRoom(const std::string& path);
bool EditExternalLoadFile(const char* path);
bool EditCloseFile();
bool EditSaveFile();

// Whether a render may start.
bool EditSaveModified();
void EditShowMessages(bool show);
bool EditShowParseError(const std::string& file, std::string_view report, int line, int column);

void EditSetWindowPosition(int x, int y, int width, int height);
void EditNextTab(bool forward);
void EditSetTabFocus();
HMENU EditGetMenuHandle(int which);
void EditUpdateMenus(HMENU opening);
void EditDispatchMenuId(int command);
void EditGetContextHelp();
// The editor's answer, if it has dealt with the message.
std::optional<LRESULT> EditPassOnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
