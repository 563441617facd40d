// The splash picture, shown at start-up and as a prelude to the about box.
#pragma once

#include <windows.h>

namespace corvel::gui {

// It goes at a key or a click, or when the program's one-second counter reaches the splash limit.
void ShowSplashWindow();
bool IsSplashShown();
void RaiseSplashWindow();
void CloseSplashWindow();
void SetSplashLimit(unsigned second);

// Called each second.
void ExpireSplashWindow();

// While the splash of the start has time left, the about box comes at once; otherwise a splash of its own first.
void AboutCommand();
// The about box has opened: nothing is pending any more, and a splash still shown goes at the next second.
void AboutBoxOpened();

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
