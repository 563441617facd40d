#include "views/tray.h"

#include <shellapi.h>

#include "app/application.h"
#include "resources/resource.h"
#include "views/menus.h"

namespace corvel::gui {
namespace {

constexpr std::size_t longest_tip = 63;

bool in_tray = false;

bool tell_shell(DWORD action, UINT fields, std::string_view tip = {}) {
    NOTIFYICONDATA icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = app.main_window;
    icon.uFlags = fields;
    icon.uCallbackMessage = MSG_TRAY_NOTIFY;
    icon.hIcon = app.icon;
    tip.copy(icon.szTip, longest_tip);
    return Shell_NotifyIcon(action, &icon) != FALSE;
}

void enter_tray() {
    if (!app.windows95_interface || !tell_shell(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, idle_tray_tip)) return;
    ShowWindow(app.main_window, SW_MINIMIZE);
    ShowWindow(app.main_window, SW_HIDE);
    in_tray = true;
    ModifyCommand(CMD_SYSTEM_TRAY, "Restore &Main Window from System Tray");
}

void restore_from_tray() {
    LeaveTray();
    ShowWindow(app.main_window, SW_SHOW);
    ShowWindow(app.main_window, SW_RESTORE);
    SetForegroundWindow(app.main_window);
}

}  // namespace

bool IsInTray() {
    return in_tray;
}

void ToggleTray() {
    if (in_tray) return restore_from_tray();
    enter_tray();
}

void LeaveTray() {
    if (!std::exchange(in_tray, false)) return;
    tell_shell(NIM_DELETE, 0);
    ModifyCommand(CMD_SYSTEM_TRAY, "Minimize to System &Tray\tAlt+W");
}

void SetTrayTip(std::string_view tip) {
    if (in_tray) tell_shell(NIM_MODIFY, NIF_TIP, tip);
}

void HandleTrayNotification(LPARAM mouse_message) {
    if (mouse_message == WM_LBUTTONDBLCLK && in_tray) restore_from_tray();
    if (mouse_message == WM_RBUTTONDOWN) {
        // The menu of a window in the background would not close when the user clicks elsewhere.
        SetForegroundWindow(app.main_window);
        ShowContextMenu(Popup::MainContext);
    }
}

}  // namespace corvel::gui
