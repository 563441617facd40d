// The system's open-file dialog, in each of its uses. Every one starts in the given folder and returns full paths.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace corvel::gui {

std::optional<std::string> AskForRenderFile(HWND owner, const std::string& folder, const std::string& name);
std::optional<std::string> AskForIniFile(HWND owner, const std::string& folder);
std::optional<std::string> AskForTileFile(const std::string& folder, const std::string& name);
std::vector<std::string> AskForQueueFiles(HWND owner, const std::string& folder);

}  // namespace corvel::gui
