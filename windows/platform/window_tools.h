// Small services for any window: measuring and placing it, its text, its scroll bars and the entries of a combo box.
#pragma once

#include <windows.h>

#include <string>

#include "logic/picture_geometry.h"

namespace corvel::gui {

RECT WindowRect(HWND window);
RECT ClientRect(HWND window);
Size SizeOf(const RECT& rectangle);

// The position in the lParam of a mouse message.
Point PointOf(LPARAM lparam);

// A parent that is null, hidden or minimised stands for the desktop.
void CentreWindow(HWND parent, HWND window);
void FitWindowToParent(HWND parent, HWND window);

// Answers WM_SIZING. A limit given through WM_GETMINMAXINFO would hold for the maximised window too.
void LimitSizing(RECT& frame, WPARAM dragged_edge, Size largest);

void InvalidateIfWindow(HWND window, const RECT* area = nullptr);

std::string WindowText(HWND window);
std::string ListItemText(HWND list, int index);

// SendMessage for the many messages whose lParam is an address.
inline LRESULT SendPointer(HWND window, UINT message, WPARAM wparam, const void* pointer) {
    return SendMessage(window, message, wparam, reinterpret_cast<LPARAM>(pointer));
}

// Shows `page` units of `total` from `position` on; the bar disappears when all of them fit.
void SetScrollBar(HWND window, int bar, int total, int page, int position);

// Where WM_HSCROLL or WM_VSCROLL wants the bar to be. The result may lie outside its range.
int ScrollTarget(HWND window, int bar, int request);

// Whether comctl32.dll is of a version whose rebar paints its own background.
bool CommonControlsAreCurrent();

// Lists the section headers of an INI file and selects the first.
void FillSectionCombo(const std::string& ini_path, HWND combo);

// Returns the index of the last entry with exactly this text, or CB_ERR and selects nothing new.
int SelectComboEntry(HWND combo, const std::string& text);

}  // namespace corvel::gui
