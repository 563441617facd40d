/*
 * Reads and writes single registry values, turning the system's error codes into false or an empty
 * optional. Both setters go through set_value, which is tied to the current user, whereas
 * GetRegistryString accepts another root.
 */
#include "platform/registry.h"

namespace corvel::gui {
namespace {

bool set_value(const std::string& key, const std::string& name, DWORD type, const void* data, std::size_t size) {
    return RegSetKeyValue(HKEY_CURRENT_USER, key.c_str(), name.c_str(), type, data, static_cast<DWORD>(size)) ==
           ERROR_SUCCESS;
}

}  // namespace

bool CanOpenRegistryKey(const std::string& key, REGSAM access) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, access, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

std::optional<std::string> GetRegistryString(const std::string& key, const char* name, HKEY root) {
    DWORD size = 0;
    const auto read = [&](char* text) {
        return RegGetValue(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS;
    };
    // The call without a buffer only finds the size, terminator included. If the value grows
    // before the second call, it no longer fits and counts as absent.
    if (!read(nullptr)) return std::nullopt;
    std::string value(size, '\0');
    if (!read(value.data())) return std::nullopt;
    return value.substr(0, value.find('\0'));
}

bool SetRegistryString(const std::string& key, const std::string& name, const std::string& value) {
    // The size of a REG_SZ includes its terminator, so "abc" is stored with 4 bytes.
    return set_value(key, name, REG_SZ, value.c_str(), value.size() + 1);
}

bool SetRegistryNumber(const std::string& key, const std::string& name, DWORD value) {
    return set_value(key, name, REG_DWORD, &value, sizeof value);
}

}  // namespace corvel::gui
