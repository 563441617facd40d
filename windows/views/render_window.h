// The render window, which shows the display's picture (rendering/display.h): scrolled, or fitted when maximised.
// A rectangle dragged over it becomes the region of the next render.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace corvel::gui {

// Null while there is none.
HWND RenderWindowHandle();

// At the start of a frame: makes the bitmap and the window, or keeps those of the frame before. When that fails,
// returns the text for the user, whom the render thread tells, so that no box of the render's holds up this thread.
std::optional<std::string> CreateDisplay();
// Destroys both, and forgets that the user has closed the window.
void DiscardDisplay();

// A closed window stays away until it is asked for or the next render begins.
void CloseRenderWindow();
void RedisplayRenderWindow();
void UpdateRenderWindowCommands();

// After Keep Above Main has changed.
void ChangeRenderWindowOwner();

// The render window follows the main window out of sight and back.
void HideRenderWindowWithMain();
void RestoreRenderWindowWithMain();

// Has the rows painted that the render thread has changed.
void RefreshRenderWindow();

LRESULT CALLBACK RenderWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
