// An INI file, read and written through the system's profile functions.
#pragma once

#include <string>
#include <utility>

#include "logic/profile.h"

namespace corvel::gui {

class IniFile final : public Profile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    std::optional<std::string> find(const char* section, const std::string& key) const override;
    void write(const char* section, const std::string& key, const std::string& value) override;
    void write_section(const char* section, const ProfileEntries& entries) override;

    // The system may cache the file: call this before touching it in any other way.
    void flush() const;

private:
    std::string path_;
};

// For a process that is about to end at once: holds back every write of a settings file from now on, which the system
// rewrites whole, so that none is left cut short. Holds back nothing and returns false while a write is under way.
bool TryHoldBackIniWrites();

}  // namespace corvel::gui
