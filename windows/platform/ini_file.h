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

}  // namespace corvel::gui
