// Requests that reach the main window from outside: from a second instance, from other programs, and from the editor
// and the extensions. Any process can send a window any message, so nothing in them is taken on trust.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace corvel::gui {

// In a second instance: passes /EDIT and /RENDER on to the running one. Returns the exit code.
int HandOverToInstance(HWND running_instance, std::string_view command_line);

// Call once, on the GUI thread, before the main window exists.
void DiscardPostedPointers();

// Answers a message of the main window if it is one of these requests.
std::optional<LRESULT> ServeRemoteRequest(UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace corvel::gui
