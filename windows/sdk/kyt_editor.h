/* The interface of kytedit.dll, the optional editor of Corvel for Windows. Usable from C and C++.
 *
 * The library is looked for beside zizuruva.exe, then in the installation's bin folder. It must export every function
 * below under its plain name. All calls are made on the thread of the main window; texts are UTF-8.
 * Define KYT_EDITOR_BUILD when compiling the editor itself. */
#pragma once

#include <windows.h>

#ifdef KYT_EDITOR_BUILD
#define KYT_EDITOR_API __declspec(dllexport)
#else
#define KYT_EDITOR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum { KYT_EDITOR_VERSION = 0x210 };

/* Bits of GetFlags. */
enum { KYT_EDITOR_CAN_OPEN = 0x01, KYT_EDITOR_MESSAGE_TAB = 0x20, KYT_EDITOR_CAN_SAVE = 0x40 };

/* Arguments of GetMenuHandle. The editor's own command ids must be below 2000. */
enum { KYT_MENU_FILE, KYT_MENU_EDIT, KYT_MENU_SEARCH, KYT_MENU_TEXT, KYT_MENU_INSERT, KYT_MENU_EDITOR };

/* Notifications: WM_COMMAND with the base given to SetNotifyBase plus one of these. */
enum {
    KYT_NOTIFY_TAB_CHANGED = 0, /* lParam: the flags */
    KYT_NOTIFY_MODIFIED = 2     /* lParam: non-zero when the current file has unsaved changes */
};

/* Requests to the main window, with a text in lParam. They carry a pointer, so they are served only when they come by
 * SendMessage from the main window's own thread. */
enum { KYT_MSG_RENDER_FILE = 2044, KYT_MSG_HELP_KEYWORD = 2054, KYT_MSG_SET_COMMAND_LINE = 2069 };

/* Given to PassOnMessage, with no window and no result: wParam tells whether "Help On This Menu" is to be hidden. */
enum { KYT_MSG_HIDE_NEW_USER_HELP = 2064 };

KYT_EDITOR_API DWORD WINAPI GetDLLVersion(void);

/* Start-up and shutdown. The keywords come one to a line and must be copied. */
KYT_EDITOR_API void WINAPI SetKeywords(const char* keywords);
KYT_EDITOR_API HWND WINAPI CreateTabWindow(HWND main_window, HWND status_bar, const char* install_folder);
KYT_EDITOR_API void WINAPI SetMessageWindow(HWND message_window);
KYT_EDITOR_API void WINAPI SetNotifyBase(HWND main_window, int first_command);
KYT_EDITOR_API void WINAPI RestoreState(BOOL reopen_files);
KYT_EDITOR_API void WINAPI SaveState(void);
KYT_EDITOR_API BOOL WINAPI CanClose(BOOL all_files);

/* Files. A null name means a new file for LoadFile, and the current one for CloseFile and SaveFile. */
KYT_EDITOR_API BOOL WINAPI BrowseFile(BOOL new_tab);
KYT_EDITOR_API BOOL WINAPI LoadFile(const char* name);
KYT_EDITOR_API BOOL WINAPI ExternalLoadFile(const char* name);
KYT_EDITOR_API BOOL WINAPI CloseFile(const char* name);
KYT_EDITOR_API BOOL WINAPI SaveFile(const char* name);
KYT_EDITOR_API DWORD WINAPI GetFlags(void);
KYT_EDITOR_API const char* WINAPI GetFilename(void);

/* Around a render. SaveModified answers whether it may start. */
KYT_EDITOR_API BOOL WINAPI SaveModified(const char* name);
KYT_EDITOR_API void WINAPI ShowMessages(BOOL show);
KYT_EDITOR_API BOOL WINAPI ShowParseError(const char* name, const char* text, int line, int column);

/* Window, menus and keyboard. PassOnMessage answers whether it has dealt with the message and set the result. */
KYT_EDITOR_API void WINAPI SetWindowPosition(int x, int y, int width, int height);
KYT_EDITOR_API void WINAPI NextTab(BOOL forward);
KYT_EDITOR_API void WINAPI SetTabFocus(void);
KYT_EDITOR_API HMENU WINAPI GetMenuHandle(int which);
KYT_EDITOR_API void WINAPI UpdateMenus(HMENU opening);
KYT_EDITOR_API void WINAPI DispatchMenuId(DWORD command);
KYT_EDITOR_API void WINAPI GetContextHelp(void);
KYT_EDITOR_API BOOL WINAPI PassOnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

/* Required, but not called by this version. */
KYT_EDITOR_API BOOL WINAPI SelectFile(const char* name);
KYT_EDITOR_API DWORD WINAPI GetTab(void);
KYT_EDITOR_API void WINAPI SetVisible(BOOL visible);

#ifdef __cplusplus
}
#endif
