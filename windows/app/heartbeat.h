// The main window's timer: it counts the seconds, keeps the status bar current and feeds the queue to the renderer.
#pragma once

#include <windows.h>

namespace corvel::gui {

constexpr UINT_PTR heartbeat_timer = 1;
constexpr int heartbeat_milliseconds = 250;

void Heartbeat();

}  // namespace corvel::gui
