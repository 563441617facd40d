// The splash picture, shown at start-up and as a prelude to the about box.
#pragma once

#include <windows.h>

namespace corvel::gui {

// It goes at a key or a click, or when the program's clock has counted this many more seconds.
void ShowSplashWindow(unsigned seconds);
bool IsSplashShown();
void RaiseSplashWindow();
void CloseSplashWindow();

// Called each second.
void ExpireSplashWindow();

void AboutCommand();

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
