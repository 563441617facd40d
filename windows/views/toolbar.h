// The rebar below the menu bar: the main toolbar and the render animation in its first row; the presets, the command
// line and the help buttons in its second.
#pragma once

#include <windows.h>

namespace corvel::gui {

bool CreateRebar(HWND main_window);
// Fills the rebar.
bool CreateToolbar();

HWND Rebar();
HWND PresetBox();
HWND CommandLineBox();

// A command that has no button is ignored.
void EnableToolbarButton(int command, bool enabled);
void PressToolbarButton(int command, bool pressed);
// Two buttons share one place.
void ShowOneToolbarButton(bool show_first, int first, int second);

// Lists the sections of the preset file and selects the current one.
void FillPresetBox();
void FocusCommandLineBox();

// Copies the widths of the bands into the settings.
void StoreBandWidths();

// Both return whether the notification was the toolbar's.
bool HandleToolbarCommand(HWND control, int notification);
bool HandleTooltipRequest(NMHDR& header);

}  // namespace corvel::gui
