// The about box: a picture with the version written on it and four picture buttons.
#pragma once

#include <windows.h>

namespace corvel::gui {

// Returns when it has been closed.
void ShowAboutBox();

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
