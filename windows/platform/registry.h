// The few registry operations the front end needs. Writing creates the key, under the current user.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace corvel::gui {

bool CanOpenRegistryKey(const std::string& key, REGSAM access = KEY_READ);

std::optional<std::string> GetRegistryString(const std::string& key, const char* name, HKEY root = HKEY_CURRENT_USER);

// An empty name is the key's default value.
bool SetRegistryString(const std::string& key, const std::string& name, const std::string& value);
bool SetRegistryNumber(const std::string& key, const std::string& name, DWORD value);

}  // namespace corvel::gui
