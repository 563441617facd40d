// The icon in the system tray, which stands in for the main window while that is put away.
#pragma once

#include <windows.h>

#include <string_view>

namespace corvel::gui {

constexpr std::string_view idle_tray_tip = "Corvel (Restore: DblClk ; Menu: Mouse2)";

bool IsInTray();
void ToggleTray();

// Both do nothing while the program is not in the tray. The first only removes the icon.
void LeaveTray();
void SetTrayTip(std::string_view tip);

void HandleTrayNotification(LPARAM mouse_message);

}  // namespace corvel::gui
