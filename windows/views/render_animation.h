// The little picture on the toolbar that seems to be rendered, row by row, while a real render runs.
#pragma once

#include <windows.h>

#include "logic/picture_geometry.h"

namespace corvel::gui {

constexpr Size render_animation_size{120, 42};

HWND CreateRenderAnimation(HWND parent);

// Starts it from the top or stops it, as the setting and the state of the render demand.
void UpdateRenderAnimation();

LRESULT CALLBACK RenderAnimWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
