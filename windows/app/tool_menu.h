// The Tools menu: the user's own commands, started with the names of the last render filled in.
#pragma once

#include <string>

namespace corvel::gui {

void LoadToolMenu();

void RunToolCommand(int command);
std::string ToolHelp(int command);

// Starts a program without waiting for it or, after "$S", opens a document. Failures are shown to the user.
void RunTool(const std::string& text);

}  // namespace corvel::gui
