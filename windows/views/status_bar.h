// The status bar. Of its seven panes the front end writes three; the others are the editor's.
#pragma once

#include <windows.h>

#include <string>

#include "base/printf_format.h"

namespace corvel::gui {

enum class StatusPane { Message = 0, Speed = 5, Time = 6 };

bool CreateStatusBar(HWND main_window);
HWND StatusBar();

// Fits the bar and its panes to the main window.
void SetStatusPanes();

// These four may be called on any thread.
void SetStatusPane(StatusPane pane, const std::string& text);
void StatusPrintf(StatusPane pane, const char* format, ...) CORVEL_PRINTF(2);
// The engine's status changes too often to be shown each time: the latest is held until the timer comes by.
void HoldStatusText(std::string text);
// Leaves the message pane to its present text for a while.
void DelayHeldStatus(int milliseconds);

void ShowHeldStatus(int milliseconds_passed);
// Shows it now, if at all, so that it cannot turn up later.
void FlushHeldStatus();

}  // namespace corvel::gui
