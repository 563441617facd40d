/*
 * Loads the editor DLL at run time and forwards the front end's calls to it. LoadEditorDLL finds
 * the library, checks its version and resolves its exports; only a complete set is stored in the
 * shared variable editor. Each forwarding function looks at that variable first and, when it is
 * empty, does nothing or gives an answer that lets the program go on without an editor.
 * LoadEditorDLL must therefore come first, then CreateEditorWindow, which empties the variable
 * again if the tab window cannot be made.
 */
#include "plugins/editor.h"

#include "app/debug_log.h"
#include "app/help.h"
#include "base/messages.h"
#include "language/reserved_words.h"
#include "logic/texts.h"
#include "platform/files.h"
#include "platform/process.h"

namespace corvel::gui {
namespace {

constexpr const char* see_help_text = "See the 'Built-In Editors' section in the help file";

// Converts to whichever function pointer it is meant for.
struct Address {
    void* value;

    // The compiler deduces Function from the pointer being initialised, so find needs no type
    // argument. The cast cannot check that the exported function really has that type.
    template <typename Function>
    operator Function*() const {
        return reinterpret_cast<Function*>(value);
    }
};

// Making one resolves the exports, in this order.
struct Exports {
    // This and first_missing must stay ahead of the pointers: members are initialised in order of
    // declaration, and each call of find below reads library and may set first_missing.
    HMODULE library;
    const char* first_missing = nullptr;

    Address find(const char* name) {
        void* const address = FindExport<void*>(library, name);
        // Only the first failure is kept, so the message names the earliest missing export even if
        // later ones are missing too.
        if (address == nullptr && first_missing == nullptr) first_missing = name;
        return {address};
    }

    // Each pointer takes its type from the global declaration of the same name, while the string
    // is looked up in the DLL. A new entry needs both to agree, and from then on a DLL without
    // that export is turned down as a whole.
    decltype(&::CreateTabWindow) CreateTabWindow = find("CreateTabWindow");
    decltype(&::SetWindowPosition) SetWindowPosition = find("SetWindowPosition");
    decltype(&::SetMessageWindow) SetMessageWindow = find("SetMessageWindow");
    decltype(&::RestoreState) RestoreState = find("RestoreState");
    decltype(&::SaveState) SaveState = find("SaveState");
    decltype(&::SelectFile) SelectFile = find("SelectFile");
    decltype(&::BrowseFile) BrowseFile = find("BrowseFile");
    decltype(&::LoadFile) LoadFile = find("LoadFile");
    decltype(&::CloseFile) CloseFile = find("CloseFile");
    decltype(&::SaveFile) SaveFile = find("SaveFile");
    decltype(&::ExternalLoadFile) ExternalLoadFile = find("ExternalLoadFile");
    decltype(&::GetTab) GetTab = find("GetTab");
    decltype(&::GetFlags) GetFlags = find("GetFlags");
    decltype(&::GetFilename) GetFilename = find("GetFilename");
    decltype(&::NextTab) NextTab = find("NextTab");
    decltype(&::CanClose) CanClose = find("CanClose");
    decltype(&::SaveModified) SaveModified = find("SaveModified");
    decltype(&::ShowMessages) ShowMessages = find("ShowMessages");
    decltype(&::DispatchMenuId) DispatchMenuId = find("DispatchMenuId");
    decltype(&::SetVisible) SetVisible = find("SetVisible");
    decltype(&::GetMenuHandle) GetMenuHandle = find("GetMenuHandle");
    decltype(&::SetNotifyBase) SetNotifyBase = find("SetNotifyBase");
    decltype(&::UpdateMenus) UpdateMenus = find("UpdateMenus");
    decltype(&::GetContextHelp) GetContextHelp = find("GetContextHelp");
    decltype(&::SetTabFocus) SetTabFocus = find("SetTabFocus");
    decltype(&::ShowParseError) ShowParseError = find("ShowParseError");
    decltype(&::PassOnMessage) PassOnMessage = find("PassOnMessage");
    decltype(&::SetKeywords) SetKeywords = find("SetKeywords");
};

// The library is never unloaded: its windows and menus live as long as ours.
std::optional<Exports> editor;

// Shows two boxes in turn: first what went wrong, then where to read about it.
void explain(const std::string& text, const char* caption, const std::string& advice, UINT icon = MB_ICONWARNING) {
    ShowBox(text, caption, icon);
    WarningBox(advice, "Important!");
}

HMODULE load_library(const std::string& first_path, const std::string& second_path) {
    DebugLog("Editor DLL path is '%s' then '%s'\n", first_path.c_str(), second_path.c_str());
    // These checks only feed the log. Loading is tried with both paths regardless, and its outcome
    // decides.
    if (!FileExists(first_path)) DebugLog("(We didn't find it [1])\n");
    if (!FileExists(second_path)) DebugLog("(We didn't find it [2])\n");
    for (const std::string& path : {first_path, second_path}) {
        // The flag makes the search for the DLL's own dependencies start in the folder of the DLL
        // instead of the program's. The first path that loads wins, and the second is then not
        // tried.
        if (const HMODULE library = LoadLibraryEx(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return library;
    }
    const DWORD error = GetLastError();
    DebugLog("Could not load Editor DLL, error code is %08lx\n", error);
    explain(String_Printf("Editor DLL initialisation failed [LoadLibrary failed, code is %08lx]", error),
            "Corvel Editor error", "See the 'Internal Editor Reference' section in the help file");
    return nullptr;
}

// Runs before the other exports are resolved, so a DLL of another version is reported as such and
// not as one with a missing function.
bool has_right_version(HMODULE library) {
    const auto get_version = FindExport<decltype(&::GetDLLVersion)>(library, "GetDLLVersion");
    if (get_version == nullptr) {
        DebugLog("Could not resolve GetDLLVersion, error code is %08lx\n", GetLastError());
        explain("Editor DLL initialisation failed [could not resolve GetDLLVersion]", "Corvel Editor Error",
                see_help_text);
        return false;
    }
    const DWORD version = get_version();
    // Only the exact version will do; a newer one is turned down like an older one.
    if (version == KYT_EDITOR_VERSION) return true;
    const std::string text =
        String_Printf("ERROR : Wrong editor DLL version [expected %04x, got %04lx].", KYT_EDITOR_VERSION, version);
    DebugLog("%s\n", text.c_str());
    explain(text, "Corvel Editor Error", std::string("Editor switched off.\n\n") + see_help_text, MB_ICONERROR);
    return false;
}

}  // namespace

void LoadEditorDLL(const std::string& first_path, const std::string& second_path) {
    const HMODULE library = load_library(first_path, second_path);
    if (library == nullptr || !has_right_version(library)) return;
    // Resolved into a local object first, so that editor is either empty or holds a full set of
    // pointers. The functions below rely on this: they test editor alone and never a single
    // pointer.
    const Exports exports{library};
    if (exports.first_missing == nullptr) {
        editor = exports;
        return;
    }
    DebugLog("Could not get address of '%s', error code is %08lx\n", exports.first_missing, GetLastError());
    explain(String_Printf("Editor DLL initialisation failed [could not resolve '%s']", exports.first_missing),
            "Editor Error", see_help_text);
}

HWND CreateEditorWindow(HWND main_window, HWND status_bar, const std::string& home) {
    if (!editor) return nullptr;
    // The keywords are handed over before the tab window exists.
    editor->SetKeywords(Build_Keyword_List("#\n").c_str());
    const HWND tab_window = editor->CreateTabWindow(main_window, status_bar, home.c_str());
    if (tab_window == nullptr) {
        // Without its window the editor counts as absent, so from here on every forwarding
        // function takes its path for no editor.
        editor.reset();
        WarningBox("TabWindow error: see the 'Built-In Editors' section in the help file", "Important!");
    }
    return tab_window;
}

bool IsEditorOn() {
    return editor.has_value();
}

// Forgets the exports but leaves the DLL in memory. Later calls behave as if no editor had been
// loaded, and IsEditorOn returns false.
void EditUnload() {
    editor.reset();
}

void EditSetMessageWindow(HWND message_window) {
    if (editor) editor->SetMessageWindow(message_window);
}

void EditSetNotifyBase(HWND main_window, int first_command) {
    if (editor) editor->SetNotifyBase(main_window, first_command);
}

void EditRestoreState(bool reopen_files) {
    if (editor) editor->RestoreState(reopen_files);
}

void EditSaveState() {
    if (editor) editor->SaveState();
}

bool EditCanClose() {
    // With no editor there is nothing that could object, so the answer is yes; false would keep
    // the caller from closing. EditSaveModified answers in the same way.
    return !editor || editor->CanClose(TRUE);
}

DWORD EditGetFlags() {
    // Without an editor the message tab still counts as shown, so EditShowsMessageTab returns
    // true.
    return editor ? editor->GetFlags() : DWORD{KYT_EDITOR_MESSAGE_TAB};
}

bool EditShowsMessageTab() {
    return (EditGetFlags() & KYT_EDITOR_MESSAGE_TAB) != 0;
}

std::string EditGetFilename() {
    const char* name = editor ? editor->GetFilename() : nullptr;
    // A std::string must not be made from a null pointer, so both a missing editor and a null name
    // become an empty string.
    return name != nullptr ? name : "";
}

bool EditBrowseFile() {
    return editor && editor->BrowseFile(TRUE);
}

bool EditLoadFile(const char* path) {
    return editor && editor->LoadFile(path);
}

// The result tells whether the editor had room, not whether the file was loaded: a failure of
// EditLoadFile is dropped here.
bool EditOpenIfRoom(const std::string& path) {
    const bool has_room = (EditGetFlags() & KYT_EDITOR_CAN_OPEN) != 0;
    if (has_room) EditLoadFile(path.c_str());
    return has_room;
}

bool EditExternalLoadFile(const char* path) {
    return editor && editor->ExternalLoadFile(path);
}

bool EditCloseFile() {
    return editor && editor->CloseFile(nullptr);
}

bool EditSaveFile() {
    return editor && editor->SaveFile(nullptr);
}

bool EditSaveModified() {
    return !editor || editor->SaveModified(nullptr);
}

void EditShowMessages(bool show) {
    if (editor) editor->ShowMessages(show);
}

bool EditShowParseError(const std::string& file, std::string_view report, int line, int column) {
    // Keeps a zero-terminated copy alive for the whole call, since the editor takes a plain C
    // string.
    const std::string explanation(ParseErrorExplanation(report));
    return editor && editor->ShowParseError(file.c_str(), explanation.c_str(), line, column);
}

void EditSetWindowPosition(int x, int y, int width, int height) {
    if (editor) editor->SetWindowPosition(x, y, width, height);
}

void EditNextTab(bool forward) {
    if (editor) editor->NextTab(forward);
}

void EditSetTabFocus() {
    if (editor) editor->SetTabFocus();
}

HMENU EditGetMenuHandle(int which) {
    // Null without an editor, so a caller has to check before using the menu.
    return editor ? editor->GetMenuHandle(which) : nullptr;
}

void EditUpdateMenus(HMENU opening) {
    if (editor) editor->UpdateMenus(opening);
}

void EditDispatchMenuId(int command) {
    if (editor) editor->DispatchMenuId(command);
}

void EditGetContextHelp() {
    if (editor) editor->GetContextHelp();
}

// An empty result means that the editor did not take the message, and the caller has to deal with
// it. A result of 0 is different: the message was taken and its answer is 0.
std::optional<LRESULT> EditPassOnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT answer = 0;
    // Without a window the editor gets no place for an answer, so a message it takes then yields
    // 0.
    LRESULT* const place = window != nullptr ? &answer : nullptr;
    if (editor && editor->PassOnMessage(window, message, wparam, lparam, place)) return answer;
    return std::nullopt;
}

}  // namespace corvel::gui
