#include "app/remote_requests.h"

#include <cstring>

#include "app/application.h"
#include "app/help.h"
#include "app/session.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "plugins/editor.h"
#include "rendering/built_in_renders.h"
#include "rendering/render_control.h"
#include "sdk/kyt_gui_extension.h"
#include "views/message_window.h"
#include "views/toolbar.h"
#include "views/tray.h"

namespace corvel::gui {
namespace {

// The answers to WM_COPYDATA.
constexpr LRESULT accepted = 0;
constexpr LRESULT refused = 1;

constexpr std::size_t longest_path = 32767;

bool send_file(HWND window, ULONG_PTR request, std::string path) {
    const COPYDATASTRUCT data{request, static_cast<DWORD>(path.size() + 1), path.data()};
    return SendMessage(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == accepted;
}

LRESULT serve_copy_data(const COPYDATASTRUCT& data) {
    if (data.lpData == nullptr || std::memchr(data.lpData, 0, data.cbData) == nullptr) return refused;
    const std::string path = static_cast<const char*>(data.lpData);
    if (data.dwData == KYT_COPYDATA_EDIT) {
        EditOpenIfRoom(path);
        return accepted;
    }
    if (data.dwData != KYT_COPYDATA_RENDER || IsRendering()) return refused;
    app.source_file = path;
    RenderLoop();
    return accepted;
}

void serve_external_command(bool run_demo) {
    const std::string command_line = GetRegistryString(program_registry_key, "Command Line").value_or("");
    if (IsRendering()) {
        if (run_demo || !command_line.empty()) WarningBox("Cannot accept new command - already rendering", "Warning");
    } else if (IsInTray()) {
        ToggleTray();
    } else if (run_demo) {
        RunDemo();
    } else if (!command_line.empty()) {
        const TemporaryCommandLine temporary(command_line);
        RenderLoop({.skip_source = true});
    }
}

bool carries_pointer(UINT message) {
    return message == KYT_MSG_RENDER_FILE || message == KYT_MSG_HELP_KEYWORD || message == KYT_MSG_SET_COMMAND_LINE ||
           message == GUIEXT_CREATE_EDITOR;
}

// A window procedure cannot tell a posted message, which may be from anybody, from one that its own thread has sent.
LRESULT CALLBACK discard_posted_pointer(int code, WPARAM wparam, LPARAM lparam) {
    MSG& message = *reinterpret_cast<MSG*>(lparam);
    if (code == HC_ACTION && message.hwnd == app.main_window && carries_pointer(message.message)) {
        message.message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Windows does not say which other thread has sent a message, so only this one's pointers are known to be ours.
bool sent_by_this_thread() {
    return InSendMessageEx(nullptr) == ISMEX_NOSEND;
}

std::optional<std::string> read_own_memory(LPARAM address, std::size_t size) {
    std::string bytes(size, '\0');
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), bytes.data(), size, nullptr)) {
        return std::nullopt;
    }
    return bytes;
}

LRESULT serve_create_editor(WPARAM length, LPARAM address) {
    const auto complain = [](const char* fault) {
        MessagePrintf("External application or GUIEXT sent %s for GUIEXT_CREATE_EDITOR\n", fault);
        return FALSE;
    };
    if (length == 0) return complain("zero-length wParam");
    const auto name =
        sent_by_this_thread() && length <= longest_path ? read_own_memory(address, length + 1) : std::nullopt;
    if (!name) return complain("bad paramstr address");
    if (name->back() != '\0') return complain("non-NULL terminated paramstr");
    return EditExternalLoadFile(name->c_str());
}

LRESULT serve_editor_request(UINT message, LPARAM address) {
    if (!sent_by_this_thread() || address == 0) return FALSE;
    const std::string text = reinterpret_cast<const char*>(address);
    if (message == KYT_MSG_RENDER_FILE) {
        RenderEditorFile(text);
    } else if (message == KYT_MSG_HELP_KEYWORD) {
        ShowHelpKeyword(text);
    } else {
        SetCommandLine(text);
        FocusCommandLineBox();
    }
    return TRUE;
}

}  // namespace

int HandOverToInstance(HWND running_instance, std::string_view command_line) {
    if (IsIconic(running_instance)) ShowWindow(running_instance, SW_RESTORE);
    SetForegroundWindow(running_instance);

    const CommandLine line = ParseForwardedCommandLine(command_line, CurrentFolder());
    for (const Complaint& complaint : line.complaints) WarningBox(complaint.text, complaint.caption);
    if (!line.valid) return EXIT_FAILURE;
    for (const std::string& file : line.edit_files) send_file(running_instance, KYT_COPYDATA_EDIT, file);
    const bool taken = line.render_file.empty() || send_file(running_instance, KYT_COPYDATA_RENDER, line.render_file);
    return taken ? EXIT_SUCCESS : EXIT_FAILURE;
}

void DiscardPostedPointers() {
    SetWindowsHookEx(WH_GETMESSAGE, discard_posted_pointer, nullptr, GetCurrentThreadId());
}

std::optional<LRESULT> ServeRemoteRequest(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_COPYDATA:
            return lparam != 0 ? serve_copy_data(*reinterpret_cast<const COPYDATASTRUCT*>(lparam)) : refused;
        case MSG_EXTERNAL_COMMAND: serve_external_command(wparam != 0); return 0;
        case GUIEXT_CREATE_EDITOR: return serve_create_editor(wparam, lparam);
        default: return carries_pointer(message) ? std::optional(serve_editor_request(message, lparam)) : std::nullopt;
    }
}

}  // namespace corvel::gui
