// A stand-in for kytedit.dll: an editor with one tab and no text, which records every call. Built three times: with
// the version the program expects, with a later one, and without SetKeywords. With KYT_TEST_NO_TAB_WINDOW set it
// cannot make its window.
#define KYT_EDITOR_BUILD
#include "kyt_editor.h"

#include <string>

#include "test_log.h"

#ifndef STUB_EDITOR_VERSION
// A build that defines its own value keeps it, and GetDLLVersion then reports that value.
#define STUB_EDITOR_VERSION KYT_EDITOR_VERSION
#endif

namespace {

HWND tab_window = nullptr;
// Holds the name from the latest LoadFile or ExternalLoadFile. It outlives the calls because
// GetFilename hands out a pointer into it.
std::string current_file;

HMENU make_menu(const char* text, UINT command) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, command, text);
    return menu;
}

}  // namespace

extern "C" {

DWORD WINAPI GetDLLVersion() {
    TestLog("editor version asked");
    return STUB_EDITOR_VERSION;
}

#ifndef STUB_WITHOUT_SET_KEYWORDS
void WINAPI SetKeywords(const char* keywords) {
    // Null and empty keywords are both logged as "missing"; the null test must come first, since
    // the second test reads the first character.
    TestLog("editor keywords %s", keywords != nullptr && keywords[0] != '\0' ? "given" : "missing");
}
#endif

HWND WINAPI CreateTabWindow(HWND main_window, HWND, const char*) {
    // With no buffer and size 0 the call returns the size needed, including the terminator, so a
    // variable set to "x" gives 2 and an unset one gives 0.
    if (GetEnvironmentVariableA("KYT_TEST_NO_TAB_WINDOW", nullptr, 0) > 0) {
        TestLog("editor tab window refused");
        return nullptr;
    }
    // STATIC is a class the system registers, so the stub needs no window procedure of its own.
    tab_window = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, main_window, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    TestLog("editor tab window %s", tab_window != nullptr ? "made" : "failed");
    return tab_window;
}

void WINAPI SetMessageWindow(HWND) {}
void WINAPI SetNotifyBase(HWND, int first_command) {
    TestLog("editor notify base %d", first_command);
}
void WINAPI RestoreState(BOOL reopen_files) {
    TestLog("editor restore %d", reopen_files);
}
void WINAPI SaveState() {
    TestLog("editor save state");
}
BOOL WINAPI CanClose(BOOL all_files) {
    TestLog("editor can close %d", all_files);
    return TRUE;
}

BOOL WINAPI BrowseFile(BOOL) {
    return FALSE;
}
BOOL WINAPI LoadFile(const char* name) {
    // A std::string cannot be built from a null pointer, so null becomes the empty name. The file
    // is never opened, so a name that does not exist loads too.
    current_file = name != nullptr ? name : "";
    TestLog("editor load %s", current_file.c_str());
    return TRUE;
}
BOOL WINAPI ExternalLoadFile(const char* name) {
    current_file = name != nullptr ? name : "";
    TestLog("editor external load %s", current_file.c_str());
    return TRUE;
}
BOOL WINAPI CloseFile(const char*) {
    return TRUE;
}
BOOL WINAPI SaveFile(const char*) {
    return TRUE;
}
DWORD WINAPI GetFlags() {
    return KYT_EDITOR_CAN_OPEN;
}
const char* WINAPI GetFilename() {
    // The pointer is good only until the next load assigns current_file.
    return current_file.c_str();
}

BOOL WINAPI SaveModified(const char* name) {
    TestLog("editor save modified %s", name != nullptr ? name : "(none)");
    return TRUE;
}
void WINAPI ShowMessages(BOOL) {}
BOOL WINAPI ShowParseError(const char* name, const char* text, int line, int column) {
    TestLog("editor parse error %s:%d:%d %s", name, line, column, text);
    return TRUE;
}

void WINAPI SetWindowPosition(int, int, int width, int height) {
    // The position is ignored and only the size is used, which keeps the window at its parent's
    // top left corner. Before CreateTabWindow has succeeded this does nothing.
    if (tab_window != nullptr) MoveWindow(tab_window, 0, 0, width, height, TRUE);
}
void WINAPI NextTab(BOOL) {}
void WINAPI SetTabFocus() {}
HMENU WINAPI GetMenuHandle(int which) {
    // Each call builds a new menu and keeps no handle to it. The item's id tells the menus apart:
    // which = 2 gives command 102.
    return make_menu("Stub item", 100 + which);
}
void WINAPI UpdateMenus(HMENU) {}
void WINAPI DispatchMenuId(DWORD command) {
    TestLog("editor command %lu", command);
}
void WINAPI GetContextHelp() {}
BOOL WINAPI PassOnMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL WINAPI SelectFile(const char*) {
    return FALSE;
}
DWORD WINAPI GetTab() {
    return 0;
}
void WINAPI SetVisible(BOOL) {}
}
