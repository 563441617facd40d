// The modal dialogs. Their templates are in resources/dialogs.rc.
#pragma once

#include <windows.h>

#include <optional>

namespace corvel::gui {

// Both take what was entered into the settings and return whether a render is to follow.
bool ShowRenderSettingsDialog();
bool ShowCommandLineDialog();

void ShowFileQueueDialog();

// The number of the rerun file to render again.
std::optional<int> ShowRerunDialog();

void ShowTipsDialog();

// In the help viewer if possible, else in a dialog.
void ShowLegalStatement(HWND owner);
void SaveLegalText(HWND owner);

}  // namespace corvel::gui
