// The stages in which the program comes up, and the one in which it goes down. WinMain calls them in this order.
#pragma once

#include <string_view>

namespace corvel::gui {

// Those that return false have told the user why.
bool FindInstallation();
bool ReadSettingsAndCommandLine(std::string_view command_line);
bool CreateWindows();
void StartServices();

// The files to edit, then the about box and the tip of the day if they are due.
void GreetUser(int show_command);

void ShutdownFrontEnd();

}  // namespace corvel::gui
