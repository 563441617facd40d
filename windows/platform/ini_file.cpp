#include "platform/ini_file.h"

#include <windows.h>

namespace corvel::gui {
namespace {

// A line break would start an entry of its own.
std::string first_line(const std::string& value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

// Reading drops one pair of quotes around a value, which would ruin a command line such as "a b" "c d".
std::string with_spare_quotes(const std::string& value) {
    const bool quoted = value.size() > 1 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
    return quoted ? '"' + value + '"' : value;
}

// Shared by the writes; taken whole by a process that is about to end.
SRWLOCK writes = SRWLOCK_INIT;

class [[nodiscard]] UnbrokenWrite {
public:
    UnbrokenWrite() { AcquireSRWLockShared(&writes); }
    UnbrokenWrite(const UnbrokenWrite&) = delete;
    UnbrokenWrite& operator=(const UnbrokenWrite&) = delete;
    ~UnbrokenWrite() { ReleaseSRWLockShared(&writes); }
};

}  // namespace

bool TryHoldBackIniWrites() {
    return TryAcquireSRWLockExclusive(&writes);
}

std::optional<std::string> IniFile::find(const char* section, const std::string& key) const {
    constexpr const char* missing = "(NULL)";
    constexpr DWORD longest_value = 1 << 16;
    for (DWORD size = 512;; size *= 2) {
        std::string value(size, '\0');
        value.resize(GetPrivateProfileString(section, key.c_str(), missing, value.data(), size, path_.c_str()));
        if (value == missing) return std::nullopt;
        if (value.size() + 1 < size || size == longest_value) return value;
    }
}

void IniFile::write(const char* section, const std::string& key, const std::string& value) {
    const UnbrokenWrite unbroken;
    WritePrivateProfileString(section, key.c_str(), with_spare_quotes(first_line(value)).c_str(), path_.c_str());
}

void IniFile::write_section(const char* section, const ProfileEntries& entries) {
    std::string block;
    for (const auto& [key, value] : entries) block += key + '=' + first_line(value) + '\0';
    const UnbrokenWrite unbroken;
    WritePrivateProfileSection(section, block.c_str(), path_.c_str());
}

void IniFile::flush() const {
    const UnbrokenWrite unbroken;
    WritePrivateProfileString(nullptr, nullptr, nullptr, path_.c_str());
}

}  // namespace corvel::gui
